// Navigation: the engine's boundary to a navigation library. The game and the engine see only
// this interface; the native build puts Recast/Detour behind it (NavigationRecast.cpp), the
// browser build a WebAssembly build of the same library.
//
// A mesh is built from walkable floor boxes and obstacle boxes; agents are then added,
// steered to destinations and advanced together, one step per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

// A box in world space: the centre, the half sizes along its own axes, its turn about y.
struct NavBox {
  Vec3 center{0, 0, 0};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float yawDegrees = 0;
};

struct NavMeshBuildInput {
  std::vector<NavBox> floors;     // the top face of each box is walkable
  std::vector<NavBox> obstacles;  // cut out of the floor, widened by the agent radius
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45;
  float cellSize = 0.1f;
  float cellHeight = 0.1f;
};

struct NavAgentParams {
  float radius = 0.3f;
  float height = 1.8f;
  float maxSpeed = 3.5f;
  float maxAcceleration = 8;
  // Walking toward a target: only then does the agent look for a way round the others (one
  // standing still is only in their way).
  bool steering = true;
};

class NavigationBackend {
 public:
  virtual ~NavigationBackend() = default;

  // False while the library is still starting (the browser loads it beside the game); the
  // navigation system builds nothing until then.
  virtual bool Ready() const { return true; }

  // Replaces the mesh (and drops every agent). False, with the reason, when nothing walkable
  // came out of the input.
  virtual bool Build(const NavMeshBuildInput& input, std::string& error) = 0;
  virtual bool HasMesh() const = 0;
  // The mesh built last, as bytes that LoadMesh takes back (a level's mesh baked ahead of
  // time); empty when this backend keeps none.
  virtual std::string SaveMesh() const { return {}; }
  // Replaces the mesh (and drops every agent) with bytes SaveMesh gave for the same input;
  // false when they are no such mesh, and then the caller builds it.
  virtual bool LoadMesh(const std::string& /*bytes*/, const NavMeshBuildInput& /*input*/) {
    return false;
  }
  // The point on the mesh nearest to point (within a few units); false when there is none.
  virtual bool NearestPoint(const Vec3& point, Vec3& onMesh) const = 0;
  // Length of the shortest path over the mesh; negative when there is no path.
  virtual float PathLength(const Vec3& from, const Vec3& to) const = 0;

  // Agents: ids are small integers; -1 when the agent cannot be placed.
  virtual int AddAgent(const Vec3& position, const NavAgentParams& params) = 0;
  virtual void RemoveAgent(int id) = 0;
  virtual void SetAgentParams(int id, const NavAgentParams& params) = 0;
  virtual bool SetTarget(int id, const Vec3& target) = 0;
  // The agent slows to a halt and forgets its target.
  virtual void ClearTarget(int id) = 0;
  virtual Vec3 AgentPosition(int id) const = 0;
  virtual Vec3 AgentVelocity(int id) const = 0;
  // Advances every agent by dt seconds.
  virtual void Update(float dt) = 0;
};

// The backend of this build.
std::unique_ptr<NavigationBackend> CreateNavigationBackend();

}  // namespace platform
