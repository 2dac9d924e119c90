// NavMeshAgent: walks its object over the navigation mesh to a destination. Each frame the
// navigation step writes the agent's position (and its turn toward where it walks) to the
// object's transform. A disabled agent leaves the transform alone and forgets its
// destination; enabled again, it goes on from where the object stands. Agents never stop by
// themselves at the destination: callers poll RemainingDistance() (the agent itself halts once
// within stoppingDistance).
#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

class NavMeshAgent : public Component {
  SALON_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;
  float acceleration = 8;
  // Degrees per second.
  float angularSpeed = 360;
  float stoppingDistance = 0.05f;
  float radius = 0.3f;
  float height = 1.8f;
  // Halted: the destination is kept, the agent stands until un-stopped.
  bool isStopped = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("speed", &NavMeshAgent::speed);
    f.Field("acceleration", &NavMeshAgent::acceleration);
    f.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    f.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    f.Field("radius", &NavMeshAgent::radius);
    f.Field("height", &NavMeshAgent::height);
    f.Field("isStopped", &NavMeshAgent::isStopped);
  }

  // Heads for the point on the mesh nearest to target; false when no mesh is near it.
  bool SetDestination(const Vec3& target);
  void SetStopped(bool stopped) { isStopped = stopped; }
  bool IsStopped() const { return isStopped; }
  bool HasDestination() const { return hasDestination_; }
  const Vec3& Destination() const { return destination_; }
  // Path distance from the agent to its destination along the mesh; 0 without one, and
  // infinity when the destination cannot be reached.
  float RemainingDistance() const;
  Vec3 Velocity() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;
  bool hasDestination_ = false;
  // Within stoppingDistance of the destination: the agent no longer steers toward it.
  bool arrived_ = false;
  // The backend steers toward the destination now.
  bool requested_ = false;
  Vec3 destination_{0, 0, 0};
  // The destination's nearest point on the mesh, found once per destination.
  Vec3 destinationOnMesh_{0, 0, 0};
  bool destinationSnapped_ = false;
  // The backend's id for this agent while it walks the mesh; -1 when it has none.
  int backendId_ = -1;
  // Why its sizes were refused (logged once); it stands until they are sound again.
  std::string refusedFor_;
  // The sizes last found sound, when they were.
  NavAgentParams fitParams_;
  bool fitChecked_ = false;
  // The settings last handed to the backend, and where the last step found the agent.
  NavAgentParams sentParams_;
  Vec3 stepPosition_{0, 0, 0};
};

}  // namespace platform
