// NavMeshController: a customer's legs. It walks the customer to a target with the navigation
// agent and polls the remaining path every 0.25 s: it tells the customer when a table's
// approach point is reached, starts the reaction near the drop point, and reports the
// customer as finished (and removes it) at the end point.
//
// No walk may keep a day from ending, whatever the crowd does:
//   - the end point is an area: a leaving customer within ExitAreaRadius of it is finished,
//     so customers crowding the way out (or pushed aside there) still leave;
//   - an agent that has come to a halt short of its destination (pushed off it, or blocked)
//     is sent there again;
//   - every walk has a time-out, from its length at walking pace: a customer that has not
//     arrived by then is moved on as if it had (a warning says so).
#pragma once

#include "platform/base/Math.h"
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
  // Within this path distance a customer is at its destination.
  static constexpr float kArrivalDistance = 0.1f;
  // The end point's area: two customers that want it settle an agent's width apart, so
  // each of them still stands within this of it.
  static float ExitAreaRadius(float agentRadius) { return kArrivalDistance + 2 * agentRadius; }
  // Seconds a walk of that straight length may take before the customer is moved on.
  static float WalkTimeout(float distance, float speed);

  platform::Ref<platform::NavMeshAgent> _agent;
  platform::Ref<AnimationController> _animationController;
  platform::Ref<CustomerController> _customerController;
  // A movement check runs and has switched the walk animation on.
  bool isMoving = false;
  // The customer has reacted near its drop point (once in its life).
  bool isThrowen = false;
  // The current walk ends at a table's approach point and the customer must be told.
  bool arrivalInfo = false;
  // The current walk leads out of the shop (to the end point).
  bool walkingOut = false;
  // Game time by which the current walk must have arrived.
  float walkDeadline = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("_agent", &NavMeshController::_agent);
    f.Field("_animationController", &NavMeshController::_animationController);
    f.Field("_customerController", &NavMeshController::_customerController);
    f.Field("isMoving", &NavMeshController::isMoving);
    f.Field("isThrowen", &NavMeshController::isThrowen);
    f.Field("arrivalInfo", &NavMeshController::arrivalInfo);
    f.Field("walkingOut", &NavMeshController::walkingOut);
    f.Field("walkDeadline", &NavMeshController::walkDeadline);
    f.Method("Choice", &NavMeshController::Choice);
  }

  void Awake() override;

  // Heads for target's position at this moment (un-stopping the agent) and starts a check.
  void Move(platform::GameObject& target);
  // Heads for target with the arrival notice set to info; the stopped flag is left alone.
  void Move(platform::GameObject& target, bool info);
  // Heads out of the shop through the end point: Move, with the end point's area rules.
  void MoveOut(platform::GameObject& exit);
  // The reaction near the drop point; an unhappy customer halts there.
  void Choice();
  // Switches the agent on or off; off also ends the walk bookkeeping.
  void AgentStatus(bool status);
  // Called when the customer turns Happy: one that has already arrived at its drop point (so
  // no check is running to notice) reacts at once instead of standing there for good.
  void ReactIfArrived();

 private:
  void SetDestination(platform::GameObject& target);
  // Move without touching walkingOut.
  void Walk(platform::GameObject& target);
  platform::Routine CheckDistance();
  void React();
  void Finish();
  // At the current walk's end: within the arrival distance, or in the end point's area.
  bool Arrived(const platform::NavMeshAgent& agent, float remaining) const;
  // A halted agent short of its destination sets off for it again.
  void KeepWalking(platform::NavMeshAgent& agent, float remaining) const;
  bool TimedOut() const;
  void WarnTimeout(const char* what) const;

  // The current walk's destination, for telling a new walk from a repeated one.
  platform::Vec3 walkTarget_{0, 0, 0};
  bool hasWalk_ = false;
};

}  // namespace salon
