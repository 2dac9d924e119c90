#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationLimits.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

constexpr float kRadiansToDegrees = 57.2957795f;

float YawOf(const GameObject& object) {
  const Vec3 forward = object.Forward();
  return std::atan2(forward.x, forward.z) * kRadiansToDegrees;
}

// A box given in the object's local space, placed in the world (turns other than about y are
// not followed: floors and obstacles stand upright).
NavBox WorldBox(const GameObject& object, const Vec3& center, const Vec3& size) {
  const Vec3 scale = glm::abs(object.LossyScale());
  NavBox box;
  box.center = object.TransformPoint(center);
  box.halfExtents = glm::abs(size) * scale * 0.5f;
  box.yawDegrees = YawOf(object);
  return box;
}

bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxSpeed == b.maxSpeed &&
         a.maxAcceleration == b.maxAcceleration && a.steering == b.steering;
}

// FNV-1a over the bytes of a value.
struct Hash {
  uint64_t value = 14695981039346656037ull;
  template <class T>
  void Add(const T& item) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &item, sizeof(T));
    for (unsigned char b : bytes) {
      value ^= b;
      value *= 1099511628211ull;
    }
  }
  void Add(const NavBox& box) {
    Add(box.center);
    Add(box.halfExtents);
    Add(box.yawDegrees);
  }
};

// Moves on whenever the way a mesh is made from its input changes (the baked ones go stale).
constexpr uint32_t kBakeFormat = 2;

// A baked file is the mesh's bytes after a line with their hash: the navigation library
// trusts what it is handed, so a damaged file must be found out before it gets there.
uint64_t HashOfBytes(const std::string& bytes) {
  Hash hash;
  for (const char c : bytes) hash.Add(c);
  return hash.value;
}

std::string SealBaked(const std::string& mesh) {
  char line[32];
  std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(HashOfBytes(mesh)));
  return line + mesh;
}

// The mesh of a baked file, or false when the file is not whole.
bool OpenBaked(const std::string& file, std::string& mesh) {
  constexpr size_t kLine = 17;
  if (file.size() <= kLine || file[kLine - 1] != '\n') return false;
  const std::string digits = file.substr(0, kLine - 1);
  char* end = nullptr;
  const unsigned long long stored = std::strtoull(digits.c_str(), &end, 16);
  if (!end || *end != '\0') return false;
  mesh = file.substr(kLine);
  return stored == HashOfBytes(mesh);
}

NavAgentParams ParamsOf(const NavMeshAgent& agent, bool walking) {
  NavAgentParams params;
  params.radius = agent.radius;
  params.height = agent.height;
  params.maxSpeed = agent.speed;
  params.maxAcceleration = agent.acceleration;
  params.steering = walking;
  return params;
}

}  // namespace

NavigationSystem::NavigationSystem() : backend_(CreateNavigationBackend()) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::OnSceneLoaded(World& world) {
  world_ = &world;
  agents_.clear();
  dirty_ = true;
  Stir();
  warnedNoFloor_ = false;
}

void NavigationSystem::OnSceneUnloading(World&) {
  // The scene's agents go with it; nothing of them is kept.
  for (const Ref<NavMeshAgent>& ref : agents_)
    if (NavMeshAgent* agent = ref.Get()) agent->backendId_ = -1;
  agents_.clear();
  world_ = nullptr;
  dirty_ = true;
}

NavMeshBuildInput NavigationSystem::CollectInput(const World& world) {
  NavMeshBuildInput input;
  bool settingsTaken = false;
  for (const NavMeshSurface* surface : world.FindObjectsOfType<NavMeshSurface>()) {
    if (!surface->Enabled()) continue;
    input.floors.push_back(WorldBox(surface->Owner(), surface->center, surface->size));
    if (!settingsTaken) {
      settingsTaken = true;
      input.agentRadius = surface->agentRadius;
      input.agentHeight = surface->agentHeight;
      input.agentMaxClimb = surface->agentMaxClimb;
      input.agentMaxSlope = surface->agentMaxSlope;
      input.cellSize = surface->cellSize;
      input.cellHeight = surface->cellHeight;
    }
  }
  for (const NavMeshObstacle* obstacle : world.FindObjectsOfType<NavMeshObstacle>()) {
    if (!obstacle->Enabled()) continue;
    input.obstacles.push_back(WorldBox(obstacle->Owner(), obstacle->center, obstacle->size));
  }
  return input;
}

void NavigationSystem::UseBakedMeshes(std::string folder, bool store) {
  bakedFolder_ = std::move(folder);
  storeBaked_ = store;
}

std::string NavigationSystem::BakedName(const NavMeshBuildInput& input) {
  Hash hash;
  hash.Add(kBakeFormat);
  hash.Add(input.floors.size());
  for (const NavBox& box : input.floors) hash.Add(box);
  hash.Add(input.obstacles.size());
  for (const NavBox& box : input.obstacles) hash.Add(box);
  for (const float number : {input.agentRadius, input.agentHeight, input.agentMaxClimb,
                             input.agentMaxSlope, input.cellSize, input.cellHeight})
    hash.Add(number);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(hash.value));
  return name;
}

bool NavigationSystem::Rebuild(World& world) {
  if (!dirty_) return backend_->HasMesh();
  dirty_ = false;
  Stir();
  const NavMeshBuildInput input = CollectInput(world);
  std::string error;
  // Building drops every agent; the registered ones are placed again where they stand.
  for (const Ref<NavMeshAgent>& ref : agents_)
    if (NavMeshAgent* agent = ref.Get()) {
      agent->backendId_ = -1;
      agent->requested_ = false;
      agent->destinationSnapped_ = false;
    }
  if (const std::string problem = CheckBuildInput(input); !problem.empty()) {
    Log::EngineError("navigation: no walkable floor is built for scene \"" + world.Name() +
                     "\": " + problem);
    return false;
  }
  bool loaded = false;
  const std::string baked = bakedFolder_.empty() || input.floors.empty()
                                ? std::string()
                                : Files::Join(bakedFolder_, BakedName(input));
  if (!baked.empty() && !storeBaked_) {
    std::string file, mesh;
    loaded =
        Files::ReadText(baked, file) && OpenBaked(file, mesh) && backend_->LoadMesh(mesh, input);
  }
  if (!loaded) {
    if (!backend_->Build(input, error)) {
      // A scene without floor simply has no walking; say so once, and only if someone walks.
      if (!agents_.empty() && !warnedNoFloor_) {
        warnedNoFloor_ = true;
        Log::Warning("navigation: " + error + " in scene \"" + world.Name() + "\"");
      }
      return false;
    }
    if (storeBaked_ && !baked.empty()) {
      const std::string bytes = backend_->SaveMesh();
      if (!bytes.empty() && !Files::WriteTextAtomic(baked, SealBaked(bytes), &error))
        Log::EngineError("navigation: " + error);
    }
  }
  for (const Ref<NavMeshAgent>& ref : agents_)
    if (NavMeshAgent* agent = ref.Get()) SyncAgent(*agent);
  return true;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
  const Ref<NavMeshAgent> ref(&agent);
  if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) agents_.push_back(ref);
  SyncAgent(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
  if (agent.backendId_ >= 0) {
    backend_->RemoveAgent(agent.backendId_);
    Stir();
  }
  agent.backendId_ = -1;
  agent.requested_ = false;
  const Ref<NavMeshAgent> ref(&agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), ref), agents_.end());
}

void NavigationSystem::PlaceAgent(NavMeshAgent& agent) {
  if (agent.backendId_ >= 0 || dirty_ || !backend_->HasMesh()) return;
  if (!AgentFits(agent)) return;
  agent.sentParams_ = ParamsOf(agent, false);
  agent.backendId_ = backend_->AddAgent(agent.Owner().Position(), agent.sentParams_);
  agent.requested_ = false;
  Stir();
  if (agent.backendId_ < 0)
    Log::Warning("navigation: " + agent.Owner().Path() + " stands too far from the walkable floor");
}

bool NavigationSystem::AgentFits(NavMeshAgent& agent) {
  // Asked every step: sizes found sound stay so until one of them changes.
  const NavAgentParams params = ParamsOf(agent, false);
  if (agent.fitChecked_ && SameParams(params, agent.fitParams_)) return true;
  const std::string problem = CheckAgentParams(params);
  agent.fitChecked_ = problem.empty();
  agent.fitParams_ = params;
  if (problem.empty()) {
    agent.refusedFor_.clear();
    return true;
  }
  // Said once for as long as the sizes stay wrong; the agent stands where it is.
  if (agent.refusedFor_ != problem)
    Log::EngineError("navigation: " + agent.Owner().Path() + " does not walk: its " + problem);
  agent.refusedFor_ = problem;
  return false;
}

void NavigationSystem::SyncAgent(NavMeshAgent& agent, bool newDestination) {
  if (!agent.IsActiveAndEnabled()) return;
  PlaceAgent(agent);
  if (agent.backendId_ < 0) return;
  const bool wantMove = agent.hasDestination_ && !agent.arrived_ && !agent.isStopped;
  if (wantMove && (!agent.requested_ || newDestination)) {
    agent.requested_ = backend_->SetTarget(agent.backendId_, agent.destination_);
    Stir();
  } else if (!wantMove && agent.requested_) {
    backend_->ClearTarget(agent.backendId_);
    agent.requested_ = false;
    Stir();
  }
}

void NavigationSystem::Update(World& world, float dt) {
  if (&world != world_ || !backend_->Ready()) return;
  if (dirty_) Rebuild(world);
  if (!backend_->HasMesh() || dt <= 0) return;  // a paused frame moves nobody
  Step(dt);
}

bool NavigationSystem::CrowdAtRest() const {
  if (!atRest_) return false;
  // Someone else may have stepped the backend (a probe of the mesh): check where each stands.
  for (const Ref<NavMeshAgent>& ref : agents_) {
    const NavMeshAgent* agent = ref.Get();
    if (!agent || agent->backendId_ < 0) continue;
    if (!SameBits(backend_->AgentPosition(agent->backendId_), agent->stepPosition_) ||
        !SameBits(backend_->AgentVelocity(agent->backendId_), Vec3(0)))
      return false;
  }
  return true;
}

void NavigationSystem::Step(float dt) {
  // A copy: writing transforms never changes the list, but a dead entry is dropped here.
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                               [](const Ref<NavMeshAgent>& ref) { return !ref; }),
                agents_.end());
  stepAgents_ = agents_;
  const std::vector<Ref<NavMeshAgent>>& agents = stepAgents_;
  for (const Ref<NavMeshAgent>& ref : agents) {
    NavMeshAgent* agent = ref.Get();
    SyncAgent(*agent);
    if (agent->backendId_ >= 0 && !AgentFits(*agent)) {
      backend_->RemoveAgent(agent->backendId_);
      agent->backendId_ = -1;
      agent->requested_ = false;
      Stir();
    }
    if (agent->backendId_ < 0) continue;
    const NavAgentParams params = ParamsOf(*agent, agent->requested_);
    if (!SameParams(params, agent->sentParams_)) {
      agent->sentParams_ = params;
      backend_->SetAgentParams(agent->backendId_, params);
      Stir();
    }
  }
  // A crowd standing still stays so: it is left unstepped until someone moves.
  const uint64_t stirsBefore = stirs_;
  const bool stepped = !CrowdAtRest();
  if (stepped) {
    for (const Ref<NavMeshAgent>& ref : agents)
      if (NavMeshAgent* agent = ref.Get(); agent && agent->backendId_ >= 0)
        agent->stepPosition_ = backend_->AgentPosition(agent->backendId_);
    backend_->Update(dt);
    ++crowdSteps_;
  }
  bool still = true;
  for (const Ref<NavMeshAgent>& ref : agents) {
    NavMeshAgent* agent = ref.Get();
    if (!agent || agent->backendId_ < 0 || !agent->IsActiveAndEnabled()) continue;
    GameObject& object = agent->Owner();
    const Vec3 position = backend_->AgentPosition(agent->backendId_);
    // A standing agent's transform is left as it is, so that what is worked out from it
    // (colliders, bubbles, world matrices) stands too.
    if (object.Parent() || !SameBits(object.LocalPosition(), position))
      object.SetPosition(position);
    // Turn toward where the agent walks, at most angularSpeed degrees per second.
    const Vec3 velocity = backend_->AgentVelocity(agent->backendId_);
    if (stepped) {
      still = still && !agent->requested_ && SameBits(position, agent->stepPosition_) &&
              SameBits(velocity, Vec3(0));
      agent->stepPosition_ = position;
    }
    if (velocity.x * velocity.x + velocity.z * velocity.z > 0.01f) {
      const float wanted = std::atan2(velocity.x, velocity.z) * kRadiansToDegrees;
      float delta = std::remainder(wanted - YawOf(object), 360.0f);
      const float most = agent->angularSpeed * dt;
      delta = std::clamp(delta, -most, most);
      object.SetRotation(glm::angleAxis(delta / kRadiansToDegrees, Vec3(0, 1, 0)) *
                         object.Rotation());
    }
    // Crowd agents never stop by themselves: halt within the stopping distance.
    if (agent->requested_) {
      if (!agent->destinationSnapped_) {
        if (!backend_->NearestPoint(agent->destination_, agent->destinationOnMesh_))
          agent->destinationOnMesh_ = agent->destination_;
        agent->destinationSnapped_ = true;
      }
      const Vec3 offset = agent->destinationOnMesh_ - position;
      const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
      if (distance <= std::max(agent->stoppingDistance, 0.01f)) {
        agent->arrived_ = true;
        SyncAgent(*agent);
      }
    }
  }
  if (stepped) atRest_ = still && stirs_ == stirsBefore;
}

}  // namespace platform
