// NavMeshSurface: marks walkable floor for the navigation mesh. The walkable area is the top
// face of a box (center and size in the object's local space), placed by the object's world
// transform. The first surface of a scene also carries the build settings: the size of the
// agents the mesh is made for and the voxel resolution.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

class NavMeshSurface : public Component {
  SALON_COMPONENT(NavMeshSurface)
 public:
  Vec3 center{0, 0, 0};
  // A plane mesh of scale (sx, 1, sz) spans sx by sz world units when size is (1, 0, 1).
  Vec3 size{1, 0, 1};
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45;
  float cellSize = 0.1f;
  float cellHeight = 0.1f;

  template <class F>
  static void Declare(F& f) {
    f.Field("center", &NavMeshSurface::center);
    f.Field("size", &NavMeshSurface::size);
    f.Field("agentRadius", &NavMeshSurface::agentRadius);
    f.Field("agentHeight", &NavMeshSurface::agentHeight);
    f.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    f.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    f.Field("cellSize", &NavMeshSurface::cellSize);
    f.Field("cellHeight", &NavMeshSurface::cellHeight);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
