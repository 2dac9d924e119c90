// The browser's navigation library: the WebAssembly build of Recast/Detour
// (@recast-navigation/wasm), started beside the game without holding up its first frame,
// and the steps NavigationWeb.cpp calls (put before salon.js's own code). The module keeps
// its own memory: numbers come in as arrays and go out as arrays.
(function () {
  let R = null;  // the started module
  const start = Module.salonRecast ||
      import('./recast/recast-navigation.wasm.js').then((m) => m.default());
  start.then((module) => { R = module; }, () => {});

  const failed = (status) => (status & 0x80000000) !== 0;
  let mesh = null;  // {nav, query, crowd, filter, extents, maxPath}
  const scratch = {};
  const vec = () => scratch.vec || (scratch.vec = new R.Vec3());
  const uintRef = () => scratch.uint || (scratch.uint = new R.UnsignedIntRef());
  const boolRef = () => scratch.bool || (scratch.bool = new R.BoolRef());

  function free() {
    if (!mesh) return;
    R.destroy(mesh.crowd);
    R.destroy(mesh.query);
    R.destroy(mesh.nav);
    R.destroy(mesh.filter);
    R.destroy(mesh.agentParams);
    mesh = null;
  }

  // The nearest polygon and point, or null.
  function nearest(x, y, z) {
    const ref = uintRef(), point = vec();
    const status = mesh.query.findNearestPoly([x, y, z], mesh.extents, mesh.filter, ref, point,
                                              boolRef());
    if (failed(status) || ref.value === 0) return null;
    return { ref: ref.value, point: [point.x, point.y, point.z] };
  }

  function agentParams(a) {
    const p = mesh.agentParams;
    p.radius = a[0];
    p.height = a[1];
    p.maxAcceleration = a[2];
    p.maxSpeed = a[3];
    p.collisionQueryRange = a[4];
    p.pathOptimizationRange = a[5];
    p.separationWeight = a[6];
    p.updateFlags = a[7];
    p.obstacleAvoidanceType = mesh.avoidanceType;
    p.queryFilterType = 0;
    return p;
  }

  // The steps of NavigationRecast.cpp, in its order; 0, or the number of the failing step.
  function build(s, verts, tris, obstacles) {
    free();
    // Plain reads, no destructuring: Emscripten's minifier of this file does not follow it.
    const cs = s[0], ch = s[1], slope = s[2], walkableHeight = s[3], walkableClimb = s[4];
    const walkableRadius = s[5], maxEdgeLen = s[6], maxError = s[7], minRegionArea = s[8];
    const mergeRegionArea = s[9], nvp = s[10], detailSampleDist = s[11];
    const detailSampleMaxError = s[12];
    const bmin = [s[13], s[14], s[15]], bmax = [s[16], s[17], s[18]];
    const width = s[19], height = s[20];
    const agentRadius = s[21], agentHeight = s[22], agentMaxClimb = s[23];
    const rc = new R.Recast();
    const ctx = new R.rcContext();
    const nv = verts.length / 3, nt = tris.length / 3;
    const vertArray = new R.FloatArray();
    vertArray.copy(Array.from(verts), verts.length);
    const triArray = new R.IntArray();
    triArray.copy(Array.from(tris), tris.length);
    const areas = new R.UnsignedCharArray();
    areas.copy(new Array(nt).fill(0), nt);
    const corners = new R.FloatArray();
    const owned = [rc, ctx, vertArray, triArray, areas, corners];
    const solid = rc.allocHeightfield();
    const compact = rc.allocCompactHeightfield();
    const contours = rc.allocContourSet();
    const polys = rc.allocPolyMesh();
    const detail = rc.allocPolyMeshDetail();
    const done = (step) => {
      rc.freeHeightfield(solid);
      rc.freeCompactHeightfield(compact);
      rc.freeContourSet(contours);
      rc.freePolyMesh(polys);
      rc.freePolyMeshDetail(detail);
      for (const object of owned) R.destroy(object);
      return step;
    };
    if (!rc.createHeightfield(ctx, solid, width, height, bmin, bmax, cs, ch)) return done(1);
    rc.markWalkableTriangles(ctx, slope, vertArray, nv, triArray, nt, areas);
    if (!rc.rasterizeTriangles(ctx, vertArray, nv, triArray, areas, nt, solid, walkableClimb))
      return done(2);
    rc.filterLowHangingWalkableObstacles(ctx, walkableClimb, solid);
    rc.filterLedgeSpans(ctx, walkableHeight, walkableClimb, solid);
    rc.filterWalkableLowHeightSpans(ctx, walkableHeight, solid);
    if (!rc.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, solid, compact))
      return done(3);
    for (let i = 0; i < obstacles.length; i += 14) {
      corners.copy(Array.from(obstacles.subarray(i, i + 12)), 12);
      rc.markConvexPolyArea(ctx, corners, 4, obstacles[i + 12], obstacles[i + 13], 0, compact);
    }
    if (!rc.erodeWalkableArea(ctx, walkableRadius, compact) ||
        !rc.buildDistanceField(ctx, compact) ||
        !rc.buildRegions(ctx, compact, 0, minRegionArea, mergeRegionArea))
      return done(4);
    // Wall edges tessellated, as Recast's default.
    if (!rc.buildContours(ctx, compact, maxError, maxEdgeLen, contours, 1)) return done(5);
    if (!rc.buildPolyMesh(ctx, contours, nvp, polys)) return done(6);
    if (!rc.buildPolyMeshDetail(ctx, polys, compact, detailSampleDist, detailSampleMaxError,
                                detail))
      return done(7);
    const polyCount = polys.npolys;
    if (polyCount === 0) return done(8);
    // Detour's default filter rejects polygons without flags.
    for (let i = 0; i < polyCount; ++i) {
      if (polys.get_areas(i) === 63) polys.set_areas(i, 0);
      polys.set_flags(i, 1);
    }
    const params = new R.dtNavMeshCreateParams();
    const builder = new R.DetourNavMeshBuilder();
    owned.push(params, builder);
    builder.setPolyMeshCreateParams(params, polys);
    builder.setPolyMeshDetailCreateParams(params, detail);
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    params.walkableClimb = agentMaxClimb;
    for (let i = 0; i < 3; ++i) {
      params.set_bmin(i, polys.get_bmin(i));
      params.set_bmax(i, polys.get_bmax(i));
    }
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    const created = builder.createNavMeshData(params);
    if (!created.success) return done(9);
    const nav = new R.NavMesh();
    if (!nav.initSolo(created.navMeshData)) {
      R.destroy(nav);
      return done(9);
    }
    const query = new R.NavMeshQuery();
    const crowd = new R.dtCrowd();
    const maxAgents = s[24], maxNodes = s[25], maxPath = s[26], extent = s[27];
    const avoidanceType = s[28], divs = s[29], rings = s[30], depth = s[31];
    if (failed(query.init(nav, maxNodes)) ||
        !crowd.init(maxAgents, Math.max(agentRadius, 1), nav.getNavMesh())) {
      R.destroy(query);
      R.destroy(crowd);
      R.destroy(nav);
      return done(10);
    }
    crowd.getEditableFilter(0).setIncludeFlags(1);
    const avoidance = crowd.getObstacleAvoidanceParams(avoidanceType);
    avoidance.adaptiveDivs = divs;
    avoidance.adaptiveRings = rings;
    avoidance.adaptiveDepth = depth;
    crowd.setObstacleAvoidanceParams(avoidanceType, avoidance);
    const filter = new R.dtQueryFilter();
    filter.setIncludeFlags(1);
    mesh = { nav, query, crowd, filter, extents: [extent, extent, extent], maxPath, avoidanceType,
             agentParams: new R.dtCrowdAgentParams() };
    return done(0);
  }

  function pathLength(ax, ay, az, bx, by, bz) {
    const from = nearest(ax, ay, az), to = nearest(bx, by, bz);
    if (!from || !to) return -1;
    const path = scratch.path || (scratch.path = new R.UnsignedIntArray());
    if (failed(mesh.query.findPath(from.ref, to.ref, from.point, to.point, mesh.filter, path,
                                   mesh.maxPath)) ||
        path.size === 0)
      return -1;
    // A partial path (the end polygon was not reached) does not lead to the destination.
    if (path.get(path.size - 1) !== to.ref) return -1;
    const straight = scratch.straight || (scratch.straight = new R.FloatArray());
    const flags = scratch.flags || (scratch.flags = new R.UnsignedCharArray());
    const refs = scratch.refs || (scratch.refs = new R.UnsignedIntArray());
    const count = scratch.count || (scratch.count = new R.IntRef());
    if (failed(mesh.query.findStraightPath(from.point, to.point, path, straight, flags, refs, count,
                                           mesh.maxPath, 0)))
      return -1;
    let length = 0;
    for (let i = 1; i < count.value; ++i) {
      const dx = straight.get(i * 3) - straight.get(i * 3 - 3);
      const dy = straight.get(i * 3 + 1) - straight.get(i * 3 - 2);
      const dz = straight.get(i * 3 + 2) - straight.get(i * 3 - 1);
      length += Math.sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
  }

  const agent = (id) => {
    if (!mesh || id < 0 || id >= mesh.crowd.getAgentCount()) return null;
    const a = mesh.crowd.getEditableAgent(id);
    return a.active ? a : null;
  };

  Module.salonNav = {
    ready: () => R !== null,
    build,
    nearest: (x, y, z) => {
      const found = mesh && nearest(x, y, z);
      return found ? found.point : null;
    },
    pathLength: (ax, ay, az, bx, by, bz) => mesh ? pathLength(ax, ay, az, bx, by, bz) : -1,
    addAgent: (x, y, z, a) => {
      const found = mesh && nearest(x, y, z);
      return found ? mesh.crowd.addAgent(found.point, agentParams(a)) : -1;
    },
    removeAgent: (id) => {
      if (agent(id)) mesh.crowd.removeAgent(id);
    },
    setAgent: (id, a) => {
      if (agent(id)) mesh.crowd.updateAgentParameters(id, agentParams(a));
    },
    setTarget: (id, x, y, z) => {
      const found = agent(id) && nearest(x, y, z);
      return found ? mesh.crowd.requestMoveTarget(id, found.ref, found.point) : false;
    },
    clearTarget: (id) => {
      if (agent(id)) mesh.crowd.resetMoveTarget(id);
    },
    agentState: (id) => {
      const a = agent(id);
      if (!a) return null;
      return [a.get_npos(0), a.get_npos(1), a.get_npos(2), a.get_vel(0), a.get_vel(1),
              a.get_vel(2)];
    },
    update: (dt) => {
      if (mesh) mesh.crowd.update(dt, null);
    },
  };
})();
