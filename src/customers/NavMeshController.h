// NavMeshController: a customer's legs. It walks the customer to a target with the navigation
// agent and polls the remaining path every 0.25 s: it tells the customer when a table's
// approach point is reached, starts the reaction near the drop point, and reports the
// customer as finished (and removes it) at the end point.
#pragma once

#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace salon {

class AnimationController;
class CustomerController;

class NavMeshController : public platform::Component {
  SALON_COMPONENT(NavMeshController)
 public:
  platform::Ref<platform::NavMeshAgent> _agent;
  platform::Ref<AnimationController> _animationController;
  platform::Ref<CustomerController> _customerController;
  // A movement check runs and has switched the walk animation on.
  bool isMoving = false;
  // The customer has reacted near its drop point (once in its life).
  bool isThrowen = false;
  // The current walk ends at a table's approach point and the customer must be told.
  bool arrivalInfo = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("_agent", &NavMeshController::_agent);
    f.Field("_animationController", &NavMeshController::_animationController);
    f.Field("_customerController", &NavMeshController::_customerController);
    f.Field("isMoving", &NavMeshController::isMoving);
    f.Field("isThrowen", &NavMeshController::isThrowen);
    f.Field("arrivalInfo", &NavMeshController::arrivalInfo);
    f.Method("Choice", &NavMeshController::Choice);
  }

  void Awake() override;

  // Heads for target's position at this moment (un-stopping the agent) and starts a check.
  void Move(platform::GameObject& target);
  // Heads for target with the arrival notice set to info; the stopped flag is left alone.
  void Move(platform::GameObject& target, bool info);
  // The reaction near the drop point; an unhappy customer halts there.
  void Choice();
  // Switches the agent on or off; off also ends the walk bookkeeping.
  void AgentStatus(bool status);
  // Called when the customer turns Happy: one that has already arrived at its drop point (so
  // no check is running to notice) reacts at once instead of standing there for good.
  void ReactIfArrived();

 private:
  void SetDestination(platform::GameObject& target);
  platform::Routine CheckDistance();
};

}  // namespace salon
