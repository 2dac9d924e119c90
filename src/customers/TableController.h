// TableController: one salon table. It calls the next customer from the queue, has it walk
// over, seats it on the spinning chair, opens the table's zone and the patience countdown,
// takes the coloured piece from the zone (or the timeout from the countdown) and releases the
// customer to leave the shop.
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace salon {

class CustomerController;
class DetectPlayer;
class QueueController;
class TableCounter;

class TableController : public platform::Component {
  SALON_COMPONENT(TableController)
 public:
  // In a cycle Busy comes before WaitingHair; the values are fixed.
  enum class Status : int32_t { Idle = 0, WaitingCustomer = 1, WaitingHair = 2, Busy = 3 };
  SALON_ENUM_RANGE(Status, Idle, Busy)

  // The customer taken by the last poll of the queue.
  platform::Ref<CustomerController> _customerController;
  Status _status = Status::Idle;
  platform::Ref<QueueController> _queueController;
  // Set by the customer one frame after it reached the approach point.
  bool customerReady = false;
  // 0: the approach point; 2: the release point the customer jumps to; 1 is not used.
  std::vector<platform::Ref<platform::GameObject>> targets;
  platform::Ref<platform::GameObject> chair;
  platform::Ref<TableCounter> _tableCounter;
  platform::Ref<DetectPlayer> _detectPlayer;

  template <class F>
  static void Declare(F& f) {
    f.Field("_customerController", &TableController::_customerController);
    f.Field("_status", &TableController::_status);
    f.Field("_queueController", &TableController::_queueController);
    f.Field("customerReady", &TableController::customerReady);
    f.Field("targets", &TableController::targets);
    f.Field("chair", &TableController::chair);
    f.Field("_tableCounter", &TableController::_tableCounter);
    f.Field("_detectPlayer", &TableController::_detectPlayer);
    f.Method("SetCustomer", &TableController::SetCustomer);
    f.Method("Leave", &TableController::Leave);
  }

  void Awake() override;

  // Starts asking the queue for a customer once a second (the work share's call).
  void SetCustomer();
  // The zone hands over the player's coloured piece (null when the hands were empty).
  void GetHair(platform::GameObject* hair);
  // The customer's patience has run out.
  void Leave();

 private:
  platform::Routine GetCustomer();
  platform::Routine ColorHair();
  platform::Routine CustomerSit();
  void ChangeHair();
  platform::Routine CustomerStand();
  // Tweens the chair's local yaw as a plain number from its present yaw, read in [0, 360),
  // to target, never the shorter way.
  void TurnChair(float targetYaw, float duration);
};

}  // namespace salon
