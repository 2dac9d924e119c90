// NavigationSystem: the engine system that owns the scene's navigation mesh and agents. The
// mesh is built from the scene's NavMeshSurface floors and NavMeshObstacle boxes when the
// scene loads (and again before the next step whenever one of them is switched on or off);
// each frame, after the components' updates, it steers the enabled NavMeshAgents and writes
// their positions and headings to their objects.
//
// A crowd at rest (no agent walking, every one standing where the last step left it, none
// added, removed, sent or changed since) is not stepped: a step would leave it as it is.
// Meshes baked ahead of time (salon --bake-navmesh) are read instead of built when one was
// baked from the same floors and obstacles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

  // Reads baked meshes from folder (empty: none); with store, writes every mesh it builds
  // there instead, by the name below.
  void UseBakedMeshes(std::string folder, bool store = false);
  // The file name of the mesh made from input: a hash of everything it is made from.
  static std::string BakedName(const NavMeshBuildInput& input);

  // The crowd steps taken so far (a crowd at rest takes none).
  uint64_t CrowdSteps() const { return crowdSteps_; }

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
  // Every agent stands where the last step left it, still: a step would change nothing.
  bool CrowdAtRest() const;
  // The backend's agents changed (added, removed, sent, stopped, given new settings).
  void Stir() {
    ++stirs_;
    atRest_ = false;
  }

  std::unique_ptr<NavigationBackend> backend_;
  std::vector<Ref<NavMeshAgent>> agents_;
  // The agents a step walks over, copied at its start (kept: no allocation every frame).
  std::vector<Ref<NavMeshAgent>> stepAgents_;
  World* world_ = nullptr;
  bool dirty_ = true;
  bool warnedNoFloor_ = false;
  bool atRest_ = false;
  uint64_t stirs_ = 0;
  uint64_t crowdSteps_ = 0;
  std::string bakedFolder_;
  bool storeBaked_ = false;
};

}  // namespace platform
