#include "customers/NavMeshController.h"

#include "core/GameManager.h"
#include "core/Helper.h"
#include "customers/AnimationController.h"
#include "customers/CustomerController.h"
#include "platform/scene/World.h"

namespace salon {

namespace {
// Near the drop point: close enough to react.
constexpr float kReactDistance = 2.0f;
// At a destination.
constexpr float kArrivalDistance = 0.1f;
constexpr float kPollSeconds = 0.25f;
}  // namespace

void NavMeshController::Awake() {
  _agent = Owner().GetComponent<platform::NavMeshAgent>();
  _animationController = Owner().GetComponentInChildren<AnimationController>(true);
  _customerController = Owner().GetComponent<CustomerController>();
  if (!_agent) Helper::LogError("NavMeshController: no NavMeshAgent", &Owner());
}

void NavMeshController::SetDestination(platform::GameObject& target) {
  if (platform::NavMeshAgent* agent = _agent.Get()) agent->SetDestination(target.Position());
}

void NavMeshController::Move(platform::GameObject& target) {
  SetDestination(target);
  if (platform::NavMeshAgent* agent = _agent.Get(); agent && agent->IsStopped())
    agent->SetStopped(false);
  StartRoutine(CheckDistance());
}

void NavMeshController::Move(platform::GameObject& target, bool info) {
  arrivalInfo = info;
  SetDestination(target);
  StartRoutine(CheckDistance());
}

platform::Routine NavMeshController::CheckDistance() {
  if (!isMoving) {
    if (AnimationController* animation = _animationController.Get()) animation->Walk(true);
    isMoving = true;
  }
  while (isMoving) {
    co_await platform::WaitSeconds{kPollSeconds};
    platform::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->Enabled()) co_return;
    CustomerController* customer = _customerController.Get();
    const float remaining = agent->RemainingDistance();
    if (customer && customer->_states == CustomerController::States::Happy) {
      if (remaining <= kReactDistance && !isThrowen) {
        isThrowen = true;
        Choice();
        Helper::Log("Throw Thing!!");
        co_return;
      }
      if (remaining <= kArrivalDistance && isThrowen) {
        if (GameManager* game = GameManager::Instance()) game->Finished();
        Helper::Log("Help!");
        agent->SetStopped(true);
        AgentStatus(false);
        platform::World::Current()->Destroy(Owner(), 1.0f);
        co_return;
      }
      continue;
    }
    if (remaining <= kArrivalDistance) {
      if (AnimationController* animation = _animationController.Get()) animation->Walk(false);
      isMoving = false;
      if (arrivalInfo) {
        AgentStatus(false);
        arrivalInfo = false;
        if (customer) customer->arrivedChair = true;
      }
      co_return;
    }
  }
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

void NavMeshController::ReactIfArrived() {
  const CustomerController* customer = _customerController.Get();
  const platform::NavMeshAgent* agent = _agent.Get();
  if (isMoving || isThrowen || !customer || !agent || !agent->Enabled()) return;
  if (customer->_states != CustomerController::States::Happy) return;
  isThrowen = true;
  Choice();
  Helper::Log("Throw Thing!!");
}

}  // namespace salon
