// The browser's navigation backend: the same Recast/Detour steps as the desktop's, run by
// the WebAssembly build of the library that the page loads beside the game
// (NavigationBridge.js). That module keeps its own memory, so each call hands numbers
// across; the recipe (NavMeshRecipe.h) is the desktop's. Until the module has started, the
// backend is not ready and the navigation system waits with its build.
#include <emscripten.h>

#include <vector>

#include "platform/navigation/NavMeshRecipe.h"

namespace platform {

namespace {

using namespace navrecipe;

// The bodies are JavaScript.
// clang-format off
EM_JS(int, NavReady, (), { return Module.salonNav && Module.salonNav.ready() ? 1 : 0; });
// settings: 32 numbers (see Build below); floor: verts and tris; obstacles: 14 numbers each
// (four corners, then the lowest and highest y). Returns 0, or the failing step's number.
EM_JS(int, NavBuild,
      (const float* settings, const float* verts, int vertCount, const int* tris, int triCount,
       const float* obstacles, int obstacleCount),
      {
        return Module.salonNav.build(
            HEAPF32.subarray(settings >> 2, (settings >> 2) + 32),
            HEAPF32.subarray(verts >> 2, (verts >> 2) + vertCount * 3),
            HEAP32.subarray(tris >> 2, (tris >> 2) + triCount * 3),
            HEAPF32.subarray(obstacles >> 2, (obstacles >> 2) + obstacleCount * 14));
      });
// The out pointer is a byte address, so shifting it by two gives the element index in HEAPF32:
// address 1024 is element 256. On a miss nothing is written, so the caller must look at the result
// before it reads out.
EM_JS(int, NavNearest, (float x, float y, float z, float* out), {
  const p = Module.salonNav.nearest(x, y, z);
  if (!p) return 0;
  HEAPF32.set(p, out >> 2);
  return 1;
});
EM_JS(float, NavPathLength, (float ax, float ay, float az, float bx, float by, float bz),
      { return Module.salonNav.pathLength(ax, ay, az, bx, by, bz); });
// agent: 8 numbers (radius, height, acceleration, speed, collision range, optimisation
// range, separation, flags).
EM_JS(int, NavAddAgent, (float x, float y, float z, const float* agent), {
  return Module.salonNav.addAgent(x, y, z, HEAPF32.subarray(agent >> 2, (agent >> 2) + 8));
});
EM_JS(void, NavRemoveAgent, (int id), { Module.salonNav.removeAgent(id); });
EM_JS(void, NavSetAgent, (int id, const float* agent),
      { Module.salonNav.setAgent(id, HEAPF32.subarray(agent >> 2, (agent >> 2) + 8)); });
// Whatever setTarget answers is folded to 1 or 0, since the declared result is an int.
EM_JS(int, NavSetTarget, (int id, float x, float y, float z),
      { return Module.salonNav.setTarget(id, x, y, z) ? 1 : 0; });
EM_JS(void, NavClearTarget, (int id), { Module.salonNav.clearTarget(id); });
// Writes position and velocity (6 numbers); 0 for an agent that is not there.
EM_JS(int, NavAgentState, (int id, float* out), {
  const state = Module.salonNav.agentState(id);
  if (!state) return 0;
  HEAPF32.set(state, out >> 2);
  return 1;
});
EM_JS(void, NavUpdate, (float dt), { Module.salonNav.update(dt); });
// clang-format on

std::vector<float> AgentNumbers(const NavAgentParams& params) {
  // The order is a contract with the script side, which reads these eight by position; NavAddAgent
  // and NavSetAgent cut exactly eight floats from the heap. The flags travel as a float too, which
  // holds whole numbers exactly up to 16,777,216.
  const AgentSettings a = Agent(params);
  return {a.radius,
          a.height,
          a.maxAcceleration,
          a.maxSpeed,
          a.collisionQueryRange,
          a.pathOptimizationRange,
          a.separationWeight,
          static_cast<float>(a.updateFlags)};
}

const char* StepName(int step) {
  // Zero means success and must not be passed in, because the default branch would turn it into an
  // error text. Any number outside 1 to 9 is reported as a failure to start the path queries.
  switch (step) {
    case 1:
      return "could not allocate the height field";
    case 2:
      return "could not rasterise the floor";
    case 3:
      return "could not build the compact height field";
    case 4:
      return "could not build the walkable regions";
    case 5:
      return "could not trace the walkable outlines";
    case 6:
      return "could not build the polygons";
    case 7:
      return "could not build the detail mesh";
    case 8:
      return "nothing walkable is left once the obstacles are cut out";
    case 9:
      return "could not pack the navigation mesh";
    default:
      return "could not start the path queries";
  }
}

// The mesh and the agents live in the page's module; this side keeps just a flag. All instances
// talk to the same Module.salonNav, so a build through one replaces what another would be using.
// Apart from Ready, the calls into the module are held back until a build has succeeded, because
// the script bodies use Module.salonNav without testing that it exists.
class WebBackend : public NavigationBackend {
 public:
  // Asked afresh on each call, since the module starts on its own time and may become ready
  // between two frames.
  bool Ready() const override { return NavReady() != 0; }

  bool Build(const NavMeshBuildInput& input, std::string& error) override {
    // Dropped before anything can fail, so each early return leaves the backend without a mesh.
    // After a failed rebuild the agent calls do nothing, even if an earlier build had worked.
    hasMesh_ = false;
    // Tested before readiness, so an empty floor list gives this error even while the module is
    // still starting.
    if (input.floors.empty()) {
      error = "no walkable floor";
      return false;
    }
    // NavBuild calls straight into Module.salonNav, which would throw in the script if the module
    // were not there yet.
    if (!Ready()) {
      error = "the navigation module has not started";
      return false;
    }
    const FloorMesh floor = FloorTriangles(input.floors);
    // The list made from these settings must hold exactly 32 numbers, the length NavBuild cuts
    // from the heap. Adding or moving an entry means changing that length and the reading side
    // together. Whole numbers are cast because everything crosses in one float array.
    const BuildSettings s = Settings(input, floor);
    // In the order NavigationBridge.js reads them.
    const std::vector<float> settings = {s.cs,
                                         s.ch,
                                         s.walkableSlopeAngle,
                                         static_cast<float>(s.walkableHeight),
                                         static_cast<float>(s.walkableClimb),
                                         static_cast<float>(s.walkableRadius),
                                         static_cast<float>(s.maxEdgeLen),
                                         s.maxSimplificationError,
                                         static_cast<float>(s.minRegionArea),
                                         static_cast<float>(s.mergeRegionArea),
                                         static_cast<float>(s.maxVertsPerPoly),
                                         s.detailSampleDist,
                                         s.detailSampleMaxError,
                                         s.bmin[0],
                                         s.bmin[1],
                                         s.bmin[2],
                                         s.bmax[0],
                                         s.bmax[1],
                                         s.bmax[2],
                                         static_cast<float>(s.width),
                                         static_cast<float>(s.height),
                                         input.agentRadius,
                                         input.agentHeight,
                                         input.agentMaxClimb,
                                         static_cast<float>(kMaxAgents),
                                         static_cast<float>(kMaxNodes),
                                         static_cast<float>(kMaxPathPolys),
                                         kSearchExtents[0],
                                         static_cast<float>(kAvoidanceType),
                                         static_cast<float>(kAvoidanceDivs),
                                         static_cast<float>(kAvoidanceRings),
                                         static_cast<float>(kAvoidanceDepth)};
    // Each box takes 14 floats: twelve for the corners, then its bottom and top. A box centred at
    // y 1 with a half height of 0.5 ends in 0.5 and 1.5. Two boxes fill 28 floats.
    std::vector<float> obstacles;
    for (const NavBox& obstacle : input.obstacles) {
      const std::array<float, 12> corners = Footprint(obstacle, 0);
      obstacles.insert(obstacles.end(), corners.begin(), corners.end());
      obstacles.push_back(obstacle.center.y - obstacle.halfExtents.y);
      obstacles.push_back(obstacle.center.y + obstacle.halfExtents.y);
    }
    obstacles.push_back(0);  // never empty, so that data() points somewhere
    // The script gets views into this program's memory, not copies, so the vectors have to stay
    // alive and unchanged until the call returns. The obstacle count comes from the input and not
    // from the vector's length, which keeps the extra trailing zero out of the view: with two
    // boxes the vector has 29 floats and 28 are seen.
    const int failed =
        NavBuild(settings.data(), floor.verts.data(), floor.VertCount(), floor.tris.data(),
                 floor.TriCount(), obstacles.data(), static_cast<int>(input.obstacles.size()));
    if (failed) {
      error = StepName(failed);
      return false;
    }
    // Reached only when the module answered 0; error is left as the caller passed it.
    hasMesh_ = true;
    return true;
  }
  bool HasMesh() const override { return hasMesh_; }

  bool NearestPoint(const Vec3& point, Vec3& onMesh) const override {
    // On either failure onMesh keeps its old value.
    if (!hasMesh_) return false;
    float out[3];
    if (!NavNearest(point.x, point.y, point.z, out)) return false;
    onMesh = Vec3(out[0], out[1], out[2]);
    return true;
  }

  float PathLength(const Vec3& a, const Vec3& b) const override {
    // Without a mesh the answer is -1, which no real length can be.
    return hasMesh_ ? NavPathLength(a.x, a.y, a.z, b.x, b.y, b.z) : -1;
  }

  int AddAgent(const Vec3& p, const NavAgentParams& params) override {
    // Without a mesh no agent is made and -1 is returned in place of an id.
    if (!hasMesh_) return -1;
    // Kept in a named local so that the memory behind data() lasts through the call.
    const std::vector<float> agent = AgentNumbers(params);
    return NavAddAgent(p.x, p.y, p.z, agent.data());
  }
  void RemoveAgent(int id) override {
    if (hasMesh_) NavRemoveAgent(id);
  }
  void SetAgentParams(int id, const NavAgentParams& params) override {
    if (!hasMesh_) return;
    const std::vector<float> agent = AgentNumbers(params);
    NavSetAgent(id, agent.data());
  }
  bool SetTarget(int id, const Vec3& t) override {
    // The test of hasMesh_ comes first and short-circuits, so the module is not called without a
    // mesh.
    return hasMesh_ && NavSetTarget(id, t.x, t.y, t.z) != 0;
  }
  void ClearTarget(int id) override {
    if (hasMesh_) NavClearTarget(id);
  }
  Vec3 AgentPosition(int id) const override { return State(id, 0); }
  Vec3 AgentVelocity(int id) const override { return State(id, 3); }
  void Update(float dt) override {
    // A paused frame with dt of 0, a negative dt or a NaN fails the comparison and leaves the
    // crowd as it is.
    if (hasMesh_ && dt > 0) NavUpdate(dt);
  }

 private:
  // Fetches all six numbers and returns three of them starting at `at`: 0 gives elements 0 to 2,
  // the position, and 3 gives elements 3 to 5, the velocity. With no mesh or no such agent the
  // result is the zero vector, which is also a valid position, so it does not tell by itself that
  // the agent is missing.
  Vec3 State(int id, int at) const {
    float out[6];
    if (!hasMesh_ || !NavAgentState(id, out)) return Vec3(0);
    return Vec3(out[at], out[at + 1], out[at + 2]);
  }
  // True from a successful Build until the next Build begins.
  bool hasMesh_ = false;
};

}  // namespace

// Each call makes a new backend that the caller owns; it has no mesh until Build succeeds.
std::unique_ptr<NavigationBackend> CreateNavigationBackend() {
  return std::make_unique<WebBackend>();
}

}  // namespace platform
