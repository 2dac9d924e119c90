// The native navigation backend: Recast builds the mesh from the floor and obstacle boxes,
// Detour answers path queries and DetourCrowd steers the agents.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshRecipe.h"

namespace platform {

namespace {

using namespace navrecipe;
// CrowdParams copies the recipe's updateFlags into DetourCrowd as plain bits, with no translation.
// If a Detour upgrade renumbered one of these four, agents would steer differently without a word,
// so the compile stops instead.
static_assert(DT_CROWD_ANTICIPATE_TURNS == 1 && DT_CROWD_OBSTACLE_AVOIDANCE == 2 &&
                  DT_CROWD_OPTIMIZE_VIS == 8 && DT_CROWD_OPTIMIZE_TOPO == 16,
              "the recipe's crowd flags are DetourCrowd's");

// Recast and Detour objects come from the libraries' own allocators, so each one must go back
// through its matching free function; a plain delete would bypass that. The deleters below let
// unique_ptr do so on every early return.
struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// AddAgent and SetAgentParams both translate through here, so an agent changed later gets its
// settings the same way as a new one. The braces zero whatever is not set below.
dtCrowdAgentParams CrowdParams(const NavAgentParams& params) {
  const AgentSettings a = Agent(params);
  dtCrowdAgentParams p{};
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.maxAcceleration;
  p.maxSpeed = a.maxSpeed;
  p.collisionQueryRange = a.collisionQueryRange;
  p.pathOptimizationRange = a.pathOptimizationRange;
  p.updateFlags = a.updateFlags;
  // Names the avoidance slot that Start adjusts; queryFilterType 0 below likewise names the crowd
  // filter whose flags Start sets. Change either in both places.
  p.obstacleAvoidanceType = kAvoidanceType;
  p.separationWeight = a.separationWeight;
  p.queryFilterType = 0;
  return p;
}

// Mesh, query, crowd and packed bytes come and go together: Start sets them all as its last act
// and Drop clears them all. Build and LoadMesh both drop first, so a failure leaves no mesh rather
// than the previous one.
class RecastBackend : public NavigationBackend {
 public:
  RecastBackend() { filter_.setIncludeFlags(kWalkableFlag); }

  bool Build(const NavMeshBuildInput& input, std::string& error) override;
  bool HasMesh() const override { return mesh_ != nullptr; }
  std::string SaveMesh() const override { return mesh_ ? data_ : std::string(); }
  // Takes the bytes SaveMesh gave. Of input, only the agent radius is used, to size the crowd. The
  // error text is dropped: the caller sees false and can still call Build.
  bool LoadMesh(const std::string& bytes, const NavMeshBuildInput& input) override {
    Drop();
    std::string error;
    return !bytes.empty() && Start(bytes, input, error);
  }

  bool NearestPoint(const Vec3& point, Vec3& onMesh) const override {
    dtPolyRef ref = 0;
    return Nearest(point, ref, onMesh);
  }

  float PathLength(const Vec3& from, const Vec3& to) const override;

  // The agent starts at the nearest point on the mesh, not at position itself. The result is -1
  // without a mesh, with no polygon in search range, or when the crowd has no free slot.
  int AddAgent(const Vec3& position, const NavAgentParams& params) override {
    if (!crowd_) return -1;
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!Nearest(position, ref, onMesh)) return -1;
    const dtCrowdAgentParams p = CrowdParams(params);
    return crowd_->addAgent(&onMesh.x, &p);
  }

  // An id is a slot number in the crowd, and a later AddAgent may hand the same one out again, so
  // the caller must forget it after this.
  void RemoveAgent(int id) override {
    if (Valid(id)) crowd_->removeAgent(id);
  }

  void SetAgentParams(int id, const NavAgentParams& params) override {
    if (!Valid(id)) return;
    const dtCrowdAgentParams p = CrowdParams(params);
    crowd_->updateAgentParameters(id, &p);
  }

  // The crowd wants a polygon as well as a point, so the target is snapped first. After false,
  // NavigationSystem leaves requested_ unset and asks again at its next step.
  bool SetTarget(int id, const Vec3& target) override {
    if (!Valid(id)) return false;
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!Nearest(target, ref, onMesh)) return false;
    return crowd_->requestMoveTarget(id, ref, &onMesh.x);
  }

  void ClearTarget(int id) override {
    if (Valid(id)) crowd_->resetMoveTarget(id);
  }

  // An unknown id gives the origin, which is also a possible real position, so callers check their
  // id before they believe the answer.
  Vec3 AgentPosition(int id) const override {
    if (!Valid(id)) return Vec3(0);
    const float* p = crowd_->getEditableAgent(id)->npos;
    return Vec3(p[0], p[1], p[2]);
  }

  // This is the velocity the agent really has, not the one it wishes for. NavigationSystem
  // compares its bits with zero to tell whether the crowd rests.
  Vec3 AgentVelocity(int id) const override {
    if (!Valid(id)) return Vec3(0);
    const float* v = crowd_->getEditableAgent(id)->vel;
    return Vec3(v[0], v[1], v[2]);
  }

  void Update(float dt) override {
    if (crowd_ && dt > 0) crowd_->update(dt, nullptr);
  }

 private:
  // The crowd and the query hold raw pointers to the mesh, so they go before it. The kept nearest
  // answers must go too: their polygon references mean nothing in another mesh.
  void Drop() {
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    data_.clear();
    nearest_.clear();
  }
  // Puts the packed mesh in place with its queries and crowd.
  bool Start(const std::string& data, const NavMeshBuildInput& input, std::string& error);

  // The order matters: the range is checked before the slot is read. A slot within range may still
  // be empty after a removal, hence the test of active.
  bool Valid(int id) const {
    return crowd_ && id >= 0 && id < crowd_->getAgentCount() &&
           crowd_->getEditableAgent(id)->active;
  }

  // The same points come back again and again (a destination asked for at every poll, an
  // agent standing still): the last few answers are kept until the mesh changes.
  bool Nearest(const Vec3& point, dtPolyRef& ref, Vec3& onMesh) const {
    if (!query_) return false;
    // Points are compared bit by bit, so 0 and -0 count as different and merely cost another
    // search. Misses are kept as well, so a point off the mesh is not searched for at every step.
    // onMesh has a meaning only when the result is true.
    for (const NearestAnswer& answer : nearest_)
      if (std::memcmp(&answer.point, &point, sizeof(Vec3)) == 0) {
        ref = answer.ref;
        onMesh = answer.onMesh;
        return answer.found;
      }
    float nearest[3] = {0, 0, 0};
    // Detour reports success even when no polygon lies within the search extents; only the zero
    // reference tells, so both are tested.
    const bool found = !dtStatusFailed(query_->findNearestPoly(&point.x, kSearchExtents, &filter_,
                                                               &ref, nearest)) &&
                       ref != 0;
    const NearestAnswer answer{point, ref, Vec3(nearest[0], nearest[1], nearest[2]), found};
    // Once the list is full, answers are replaced in turn. With the counter at 0, the 33rd
    // different point takes slot 0 and the 34th slot 1; after slot 31 it comes round to 0 again.
    if (nearest_.size() < kNearestKept)
      nearest_.push_back(answer);
    else
      nearest_[nextNearest_++ % kNearestKept] = answer;
    if (found) onMesh = answer.onMesh;
    return found;
  }

  struct NearestAnswer {
    Vec3 point;
    dtPolyRef ref;
    Vec3 onMesh;
    bool found;
  };
  static constexpr size_t kNearestKept = 32;
  // Mutable because const calls such as NearestPoint and PathLength fill it too.
  mutable std::vector<NearestAnswer> nearest_;
  mutable size_t nextNearest_ = 0;

  // Declared before the query and the crowd so that it is destroyed after them: members go in
  // reverse order, and both point into the mesh.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  // The packed mesh as it came out of the build, before Detour linked it in place.
  std::string data_;
  // Used by Nearest and PathLength. The crowd searches with a filter of its own, which Start gives
  // the same flags.
  dtQueryFilter filter_;
};

// Works from boxes to triangles, a voxel height field, regions, outlines, polygons and finally
// Detour's packed bytes, which go to Start just as baked ones do. Each stage reads the one before,
// so the first failure ends the build with its reason in error.
bool RecastBackend::Build(const NavMeshBuildInput& input, std::string& error) {
  Drop();
  if (input.floors.empty()) {
    error = "no walkable floor";
    return false;
  }

  const FloorMesh floor = FloorTriangles(input.floors);
  const std::vector<float>& verts = floor.verts;
  const std::vector<int>& tris = floor.tris;
  const int vertCount = floor.VertCount();
  const int triCount = floor.TriCount();
  const BuildSettings settings = Settings(input, floor);
  // Zeroed first, so the tile and border sizes stay 0: the whole floor is one tile.
  rcConfig cfg{};
  cfg.cs = settings.cs;
  cfg.ch = settings.ch;
  cfg.walkableSlopeAngle = settings.walkableSlopeAngle;
  cfg.walkableHeight = settings.walkableHeight;
  cfg.walkableClimb = settings.walkableClimb;
  cfg.walkableRadius = settings.walkableRadius;
  cfg.maxEdgeLen = settings.maxEdgeLen;
  cfg.maxSimplificationError = settings.maxSimplificationError;
  cfg.minRegionArea = settings.minRegionArea;
  cfg.mergeRegionArea = settings.mergeRegionArea;
  cfg.maxVertsPerPoly = settings.maxVertsPerPoly;
  cfg.detailSampleDist = settings.detailSampleDist;
  cfg.detailSampleMaxError = settings.detailSampleMaxError;
  rcVcopy(cfg.bmin, settings.bmin);
  rcVcopy(cfg.bmax, settings.bmax);
  cfg.width = settings.width;
  cfg.height = settings.height;

  rcContext context(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = "could not allocate the height field";
    return false;
  }
  // Every triangle starts as unwalkable; the next call marks only those facing up within the slope
  // limit. The winding therefore counts: a floor triangle facing down would stay unwalkable.
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
  rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), vertCount, tris.data(),
                          triCount, areas.data());
  if (!rcRasterizeTriangles(&context, verts.data(), vertCount, tris.data(), areas.data(), triCount,
                            *solid, cfg.walkableClimb)) {
    error = "could not rasterise the floor";
    return false;
  }
  // This filter makes some low spans walkable again and the two after it take walkable spans away,
  // so it has to run first or it could undo their work.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                             *solid, *compact)) {
    error = "could not build the compact height field";
    return false;
  }
  // Obstacles are cut out before the erosion, so the agents' radius widens them as well as
  // the floor's edges. They are marked rather than rasterised: a hollow box taller than an
  // agent would otherwise be walkable inside.
  for (const NavBox& obstacle : input.obstacles) {
    const std::array<float, 12> corners = Footprint(obstacle, 0);
    // Only x and z of the corners shape the cut; the height comes from the two y values. A box
    // centred at y = 1 with a half height of 1 clears the spans from 0 to 2 and leaves a floor at
    // 3 alone.
    rcMarkConvexPolyArea(&context, corners.data(), 4, obstacle.center.y - obstacle.halfExtents.y,
                         obstacle.center.y + obstacle.halfExtents.y, RC_NULL_AREA, *compact);
  }
  // The regions grow from the distance field, which must measure the area already eroded, so these
  // three keep their order. The 0 is the border size, as this single tile has no neighbours.
  if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) ||
      !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "could not build the walkable regions";
    return false;
  }
  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "could not trace the walkable outlines";
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) {
    error = "could not build the polygons";
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = "could not build the detail mesh";
    return false;
  }
  // An obstacle covering the whole floor makes no stage above fail; it just leaves no polygons, so
  // that case is caught here.
  if (polys->npolys == 0) {
    error = "nothing walkable is left once the obstacles are cut out";
    return false;
  }
  // Detour's default filter rejects polygons without flags.
  for (int i = 0; i < polys->npolys; ++i) {
    // Recast's walkable mark becomes Detour's area 0. The flag on the next line is the one that
    // both filter_ and the crowd's filter ask for.
    if (polys->areas[i] == RC_WALKABLE_AREA) polys->areas[i] = 0;
    polys->flags[i] = kWalkableFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, straight from input, while their namesakes in cfg count height
  // field cells. Mixing them up would still compile.
  params.walkableHeight = input.agentHeight;
  params.walkableRadius = input.agentRadius;
  params.walkableClimb = input.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "could not pack the navigation mesh";
    return false;
  }
  // The bytes are binary and may hold zeros, so the length is given explicitly. The copy lets
  // Detour's buffer be freed at once.
  const std::string packed(reinterpret_cast<const char*>(data), static_cast<size_t>(dataSize));
  dtFree(data);
  return Start(packed, input, error);
}

// Everything is made in locals and moved into the members only when all of it works. The caller
// must have called Drop, since the kept nearest answers are not cleared here.
bool RecastBackend::Start(const std::string& packed, const NavMeshBuildInput& input,
                          std::string& error) {
  // Detour links the tile inside its own copy of the bytes.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(packed.size()), DT_ALLOC_PERM));
  if (!data) {
    error = "could not load the navigation mesh";
    return false;
  }
  std::memcpy(data, packed.data(), packed.size());
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  // DT_TILE_FREE_DATA hands the buffer to the mesh, which later frees it with Detour's allocator;
  // hence dtAlloc above. Ownership passes only if init succeeds, so the failure branch frees the
  // buffer itself.
  if (!mesh ||
      dtStatusFailed(mesh->init(data, static_cast<int>(packed.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "could not load the navigation mesh";
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  // The crowd sizes its neighbour grid and placement search by this radius, which is kept at 1 or
  // more: 0.4 gives 1, 2.5 gives 2.5.
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxNodes)) || !crowd ||
      !crowd->init(kMaxAgents, std::max(input.agentRadius, 1.0f), mesh.get())) {
    error = "could not start the path queries";
    return false;
  }
  crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
  // The slot is copied, three values are changed and it is put back, so the remaining avoidance
  // settings keep Detour's defaults.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(kAvoidanceType);
  avoidance.adaptiveDivs = kAvoidanceDivs;
  avoidance.adaptiveRings = kAvoidanceRings;
  avoidance.adaptiveDepth = kAvoidanceDepth;
  crowd->setObstacleAvoidanceParams(kAvoidanceType, &avoidance);
  // Moving a unique_ptr leaves the object where it is, so the raw mesh pointers inside the query
  // and the crowd stay good.
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  crowd_ = std::move(crowd);
  data_ = packed;
  return true;
}

// Measures between the snapped points, not the given ones. Any failure gives -1, so a caller can
// tell it from 0, the length between two equal points.
float RecastBackend::PathLength(const Vec3& from, const Vec3& to) const {
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  if (!Nearest(from, startRef, start) || !Nearest(to, endRef, end)) return -1;
  dtPolyRef path[kMaxPathPolys];
  int pathCount = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, &start.x, &end.x, &filter_, path,
                                      &pathCount, kMaxPathPolys)) ||
      pathCount == 0)
    return -1;
  // A partial path (the end polygon was not reached) does not lead to the destination.
  if (path[pathCount - 1] != endRef) return -1;
  float straight[kMaxPathPolys * 3];
  int straightCount = 0;
  // The polygons are only a corridor; this pulls a line tight through it and returns its corners.
  // The two nulls decline the corner flags and polygon references.
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, path, pathCount, straight, nullptr,
                                              nullptr, &straightCount, kMaxPathPolys)))
    return -1;
  float length = 0;
  // Adds up the legs between corners, three floats each: (0, 0, 0), (3, 0, 4), (3, 0, 10) gives 5
  // + 6 = 11. A single corner gives 0.
  for (int i = 1; i < straightCount; ++i)
    length += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
  return length;
}

}  // namespace

// The class is private to this file, so this is the way to get one. It starts without a mesh, and
// until Build or LoadMesh succeeds AddAgent gives -1 and Update does nothing.
std::unique_ptr<NavigationBackend> CreateNavigationBackend() {
  return std::make_unique<RecastBackend>();
}

}  // namespace platform
