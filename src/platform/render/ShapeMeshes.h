// ShapeMeshes: turns a MeshShape (a mesh described as data) into triangles, one mesh per
// material slot. Pure CPU work with no GL, so tests and tools can build shapes too; the
// renderer builds each shape once, the first time it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/MeshShape.h"
#include "platform/render/Meshes.h"

namespace platform {

// The triangles of the parts of shape drawn in material slot `slot` (empty when none are).
// A part that cannot be built (an unknown kind, a profile of fewer than two points) is
// skipped and described in problems, one line each.
MeshData BuildShape(const MeshShape& shape, int32_t slot,
                    std::vector<std::string>* problems = nullptr);

// The triangles of one part, in the shape's space (its placement and copies applied).
MeshData BuildShapePart(const ShapePart& part, std::string* problem = nullptr);

}  // namespace platform
