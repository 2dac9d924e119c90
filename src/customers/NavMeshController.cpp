/*
 * Drives one customer's walks and decides when each is over. A move call records the goal and
 * deadline, hands the goal to the agent and starts CheckDistance, which polls until arrival,
 * time-out or a switched-off agent. What the end of a walk means depends on the customer's state:
 * a Happy one first reacts near its drop point and later finishes at the exit, while others just
 * stop and may be marked as arrived at a table. The flags walkingOut and arrivalInfo steer those
 * polls, so they are set before the check starts.
 */
#include "customers/NavMeshController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "customers/AnimationController.h"
#include "customers/CustomerController.h"
#include "platform/base/Time.h"
#include "platform/scene/World.h"

namespace salon {

namespace {
// Near the drop point: close enough to react.
constexpr float kReactDistance = 2.0f;
constexpr float kPollSeconds = 0.25f;
// A walk may take three times as long as its straight line at walking pace, and a little
// more for turns and for waiting on others.
constexpr float kTimeoutPace = 3.0f;
constexpr float kTimeoutSlack = 10.0f;
// Slower than this, an agent that still has a way to go has come to a halt.
constexpr float kHaltedSpeed = 0.05f;
// A destination moved by less than this is the same walk (the queue repeats its calls).
constexpr float kSameTarget = 0.01f;

// Height is left out, so a target placed above the floor counts as no farther than the ground
// below it.
float FlatDistance(const platform::Vec3& a, const platform::Vec3& b) {
  return glm::length(platform::Vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

// A 6 m walk at speed 2 gets 10 + 3 * 6 / 2 = 19 s. The floor of 0.1 keeps a speed of zero from
// dividing by zero.
float NavMeshController::WalkTimeout(float distance, float speed) {
  return kTimeoutSlack + kTimeoutPace * distance / std::max(speed, 0.1f);
}

void NavMeshController::Awake() {
  _agent = Owner().GetComponent<platform::NavMeshAgent>();
  _animationController = Owner().GetComponentInChildren<AnimationController>(true);
  _customerController = Owner().GetComponent<CustomerController>();
  if (!_agent) Helper::LogError("NavMeshController: no NavMeshAgent", &Owner());
}

// Repeating the same goal keeps the old deadline, so a line that re-sends its customers cannot
// postpone their time-out for ever. Without an agent the deadline is still set, using a speed of
// 1.
void NavMeshController::SetDestination(platform::GameObject& target) {
  const platform::Vec3 goal = target.Position();
  platform::NavMeshAgent* agent = _agent.Get();
  // A new destination starts a new walk, with its own time to arrive.
  if (!hasWalk_ || glm::distance(goal, walkTarget_) > kSameTarget) {
    hasWalk_ = true;
    walkTarget_ = goal;
    const float speed = agent ? agent->speed : 1.0f;
    walkDeadline =
        platform::Time::Now() + WalkTimeout(FlatDistance(goal, Owner().Position()), speed);
  }
  if (agent) agent->SetDestination(goal);
}

void NavMeshController::Move(platform::GameObject& target) {
  walkingOut = false;
  Walk(target);
}

void NavMeshController::Walk(platform::GameObject& target) {
  SetDestination(target);
  if (platform::NavMeshAgent* agent = _agent.Get(); agent && agent->IsStopped())
    agent->SetStopped(false);
  StartRoutine(CheckDistance());
}

void NavMeshController::Move(platform::GameObject& target, bool info) {
  walkingOut = false;
  arrivalInfo = info;
  SetDestination(target);
  StartRoutine(CheckDistance());
}

// Goes through Walk because Move would clear walkingOut again.
void NavMeshController::MoveOut(platform::GameObject& exit) {
  walkingOut = true;
  Walk(exit);
}

// On the way out, straight distance to the goal also counts: an agent of radius 0.5 has arrived
// within 0.1 + 2 * 0.5 = 1.1 m, even if its remaining path is longer.
bool NavMeshController::Arrived(const platform::NavMeshAgent& agent, float remaining) const {
  if (remaining <= kArrivalDistance) return true;
  return walkingOut &&
         FlatDistance(Owner().Position(), walkTarget_) <= ExitAreaRadius(agent.radius);
}

// A stopped agent is left alone, so a customer halted on purpose by Choice is not set walking
// again.
void NavMeshController::KeepWalking(platform::NavMeshAgent& agent, float remaining) const {
  if (agent.IsStopped() || !hasWalk_ || remaining <= kArrivalDistance) return;
  // Calls the agent directly, which leaves walkDeadline as it was: a blocked customer still times
  // out.
  if (glm::length(agent.Velocity()) < kHaltedSpeed) agent.SetDestination(walkTarget_);
}

// walkDeadline starts at 0, so without hasWalk_ a customer that was never sent anywhere would
// count as late.
bool NavMeshController::TimedOut() const {
  return hasWalk_ && platform::Time::Now() >= walkDeadline;
}

void NavMeshController::WarnTimeout(const char* what) const {
  Helper::LogWarning("NavMeshController: " + Owner().Path() + " did not reach " + what +
                     " in time; moving it on");
}

platform::Routine NavMeshController::CheckDistance() {
  if (!isMoving) {
    if (AnimationController* animation = _animationController.Get()) animation->Walk(true);
    isMoving = true;
  }
  while (isMoving) {
    co_await platform::WaitSeconds{kPollSeconds};
    platform::NavMeshAgent* agent = _agent.Get();
    // AgentStatus(false) has already cleared isMoving, so the check can end here without reporting
    // an arrival.
    if (!agent || !agent->Enabled()) co_return;
    CustomerController* customer = _customerController.Get();
    const float remaining = agent->RemainingDistance();
    // A Happy customer has two legs, told apart by isThrowen: to the drop point, then to the exit.
    // Ending the first leg does not clear isMoving here.
    if (customer && customer->_states == CustomerController::States::Happy) {
      if (!isThrowen && (remaining <= kReactDistance || TimedOut())) {
        if (remaining > kReactDistance) WarnTimeout("its drop point");
        React();
        co_return;
      }
      // The time-out counts only while walkingOut. Otherwise a customer that reacted late would be
      // finished on the expired deadline of its walk to the drop point.
      if (isThrowen && (Arrived(*agent, remaining) || (walkingOut && TimedOut()))) {
        if (!Arrived(*agent, remaining)) WarnTimeout("the way out");
        Finish();
        co_return;
      }
      KeepWalking(*agent, remaining);
      continue;
    }
    // Arrival wins over the time-out, so a customer that gets there late but in place raises no
    // warning.
    const bool timedOut = remaining > kArrivalDistance && TimedOut();
    if (remaining <= kArrivalDistance || timedOut) {
      if (timedOut) WarnTimeout(arrivalInfo ? "its table" : "its place");
      if (AnimationController* animation = _animationController.Get()) animation->Walk(false);
      isMoving = false;
      if (arrivalInfo) {
        // From here the table turns, seats and moves the customer itself, so the agent is switched
        // off before the arrival is announced.
        AgentStatus(false);
        arrivalInfo = false;
        if (customer) customer->arrivedChair = true;
      }
      co_return;
    }
    KeepWalking(*agent, remaining);
  }
}

void NavMeshController::React() {
  // Set before Choice, so a call to ReactIfArrived made during the reaction returns without a
  // second one.
  isThrowen = true;
  Choice();
  Helper::Log("Throw Thing!!");
}

void NavMeshController::Finish() {
  if (GameManager* game = GameManager::Instance()) game->Finished();
  Helper::Log("Help!");
  if (platform::NavMeshAgent* agent = _agent.Get()) agent->SetStopped(true);
  // Switching the agent off makes another check that is still waiting return at its next poll, so
  // the customer is not reported finished twice before it is destroyed.
  AgentStatus(false);
  platform::World::Current()->Destroy(Owner(), 1.0f);
}

void NavMeshController::Choice() {
  CustomerController* customer = _customerController.Get();
  if (!customer) return;
  customer->Throw();
  if (!customer->hairStatus)
    if (platform::NavMeshAgent* agent = _agent.Get()) agent->SetStopped(true);
}

void NavMeshController::AgentStatus(bool status) {
  if (platform::NavMeshAgent* agent = _agent.Get()) agent->SetEnabled(status);
  if (!status) isMoving = false;
}

// A moving customer is left to its running check, which sees the Happy state at its next poll. A
// disabled agent means the customer is at a table or already finished.
void NavMeshController::ReactIfArrived() {
  const CustomerController* customer = _customerController.Get();
  const platform::NavMeshAgent* agent = _agent.Get();
  if (isMoving || isThrowen || !customer || !agent || !agent->Enabled()) return;
  if (customer->_states != CustomerController::States::Happy) return;
  React();
}

}  // namespace salon
