// NavigationSystem: the engine system that owns the scene's navigation mesh and agents. The
// mesh is built from the scene's NavMeshSurface floors and NavMeshObstacle boxes when the
// scene loads (and again before the next step whenever one of them is switched on or off);
// each frame, after the components' updates, it steers the enabled NavMeshAgents and writes
// their positions and headings to their objects.
#pragma once

#include <memory>
#include <vector>

#include "platform/navigation/Navigation.h"
#include "platform/scene/Object.h"
#include "platform/scene/Subsystem.h"

namespace platform {

class NavMeshAgent;

class NavigationSystem : public Subsystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  void OnSceneLoaded(World& world) override;
  void OnSceneUnloading(World& world) override;
  void Update(World& world, float dt) override;

  // The floors and obstacles changed: rebuild before the next step.
  void MarkDirty() { dirty_ = true; }
  // Builds the mesh of world now, if it changed; false when the scene has no walkable floor.
  bool Rebuild(World& world);
  // Gathers what a mesh of world is built from (active floors and obstacles).
  static NavMeshBuildInput CollectInput(const World& world);

  NavigationBackend& Backend() { return *backend_; }
  const NavigationBackend& Backend() const { return *backend_; }

  // Agents register while enabled.
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  // Brings the backend in line with the agent (placed on the mesh, steering toward its
  // destination unless stopped or arrived); newDestination replaces a target under way.
  void SyncAgent(NavMeshAgent& agent, bool newDestination = false);

 private:
  void PlaceAgent(NavMeshAgent& agent);
  // False (said once) when the agent's sizes are beyond what the library can walk.
  bool AgentFits(NavMeshAgent& agent);
  void Step(float dt);

  std::unique_ptr<NavigationBackend> backend_;
  std::vector<Ref<NavMeshAgent>> agents_;
  World* world_ = nullptr;
  bool dirty_ = true;
  bool warnedNoFloor_ = false;
};

}  // namespace platform
