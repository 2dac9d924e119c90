// NavMeshObstacle: a box that agents walk around (center and size in the object's local
// space, placed by its world transform). Switching an obstacle on or off rebuilds the mesh
// before the next navigation step.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

class NavMeshObstacle : public Component {
  SALON_COMPONENT(NavMeshObstacle)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  template <class F>
  static void Declare(F& f) {
    f.Field("center", &NavMeshObstacle::center);
    f.Field("size", &NavMeshObstacle::size);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
