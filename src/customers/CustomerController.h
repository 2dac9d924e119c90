// CustomerController: one customer of the salon. Created by the generator, it waits in the
// queue, is called to a table and seated, receives the hair piece the player brings (or none
// when its patience runs out), compares it with its wish, stands up, walks to a drop point,
// reacts there (pays when the hair is what it wished for, looks sad otherwise) and walks out.
// Walking belongs to NavMeshController, body language to AnimationController, the seating
// choreography to the table.
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "player/Hair.h"
#include "stations/HairUIController.h"

namespace salon {

class NavMeshController;
class AnimationController;
class TableController;

class CustomerController : public platform::Component {
  SALON_COMPONENT(CustomerController)
 public:
  enum class States : int32_t { Idle = 0, Move = 1, Queue = 2, Sit = 3, Happy = 4, Angry = 5 };
  SALON_ENUM_RANGE(States, Idle, Angry)

  // Happy: on the way out of the shop (entered 2 s after leaving the table).
  States _states = States::Idle;
  platform::Ref<NavMeshController> _navMeshController;
  platform::Ref<TableController> _tableController;
  platform::Ref<AnimationController> _animationController;
  // The point in the hand from which money is thrown.
  platform::Ref<platform::GameObject> leftHandPosition;
  // The money pickup template.
  platform::Ref<platform::GameObject> moneyPrefab;
  // The customer's own hair on its head.
  platform::Ref<Hair> _hair;
  // Set by the navigation at the table's approach point; passed on to the table next frame.
  bool arrivedChair = false;
  // The delivered piece while it flies onto the head.
  platform::Ref<platform::GameObject> tempHair;
  // The delivered piece had both the wished style and the wished colour.
  bool hairStatus = false;
  platform::Ref<HairUIController> _hairUIController;

  template <class F>
  static void Declare(F& f) {
    f.Field("_states", &CustomerController::_states);
    f.Field("_navMeshController", &CustomerController::_navMeshController);
    f.Field("_tableController", &CustomerController::_tableController);
    f.Field("_animationController", &CustomerController::_animationController);
    f.Field("leftHandPosition", &CustomerController::leftHandPosition);
    f.Field("moneyPrefab", &CustomerController::moneyPrefab);
    f.Field("_hair", &CustomerController::_hair);
    f.Field("arrivedChair", &CustomerController::arrivedChair);
    f.Field("tempHair", &CustomerController::tempHair);
    f.Field("hairStatus", &CustomerController::hairStatus);
    f.Field("_hairUIController", &CustomerController::_hairUIController);
    f.Method("Sit", &CustomerController::Sit);
    f.Method("Stand", &CustomerController::Stand);
    f.Method("DropMoney", &CustomerController::DropMoney);
    f.Method("Throw", &CustomerController::Throw);
    f.Method("ThrowMoney", &CustomerController::ThrowMoney);
    f.Method("EndMove", &CustomerController::EndMove);
  }

  void Awake() override;
  void Update() override;

  // Walks to target unless already within 0.25 of it (the queue's call).
  void MoveTo(platform::GameObject& target);
  // The same, for a table's call: records the table and asks to be told on arrival.
  void MoveTo(platform::GameObject& target, TableController& tableController);
  void Sit();
  // Stands up; the bad-hair effect gives way to the good-hair one, served or not.
  void Stand();
  // Puts the delivered piece on the head and decides hairStatus.
  void SetHair(platform::GameObject& hair);
  // Leaves the chair for a random drop point; turns Happy 2 s later.
  void DropMoney();
  // The reaction near the drop point: throw when the hair matches, look sad otherwise.
  void Throw();
  // Throws one money pickup from the hand, then walks out.
  void ThrowMoney();
  // Walks to the shop's end point.
  void EndMove();
};

}  // namespace salon
