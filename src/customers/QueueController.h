// QueueController: the line of waiting customers. While the line has a free spot it asks the
// generator for a customer about once a second, walks every waiting customer to the spot of
// its place in the line, and hands the head of the line to a table that asks.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace salon {

class CustomerController;

class QueueController : public platform::Component {
  SALON_COMPONENT(QueueController)
 public:
  // The spots of the line; spot 0 is the head. Its length is the line's capacity.
  std::vector<platform::Ref<platform::GameObject>> queuePoints;
  // Waiting customers in arrival order; 0 is served next.
  std::vector<platform::Ref<CustomerController>> customers;
  bool gameStarted = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("queuePoints", &QueueController::queuePoints);
    f.Field("customers", &QueueController::customers);
    f.Field("gameStarted", &QueueController::gameStarted);
    f.Method("Init", &QueueController::Init);
    f.Method("GetCustomerAndKill", &QueueController::GetCustomerAndKill);
  }

  void Start() override;

  // Takes the head of the line (the others close up), or null when the line is empty.
  CustomerController* GetCustomer();
  // Authoring: appends every child of the queue's object to queuePoints, in child order.
  void Init();
  // Debug: removes the head of the line and destroys it.
  void GetCustomerAndKill();

 private:
  void OnLevelStart();
  platform::Routine Filler();
  // Walks a snapshot of the line to its spots, one customer every 0.5 s.
  platform::Routine Relist();
};

}  // namespace salon
