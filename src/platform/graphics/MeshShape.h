// MeshShape: a mesh described as data (assets/meshes/*.json, named by a renderer's mesh as
// "@HairBun"), read and built by the renderer the first time something draws it, so a
// headless day never spends time on it. A shape is a list of parts; each part is a surface
// of revolution ("lathe"), a tube along a path ("tube"), or a built-in shape ("sphere",
// "box", ..., see render/Meshes.h), placed by its own position, rotation and scale and
// optionally repeated around the up axis. Parts with the same `slot` become one mesh drawn
// with the renderer's material of that slot.
//
//   "HairBun": {"parts": [
//     {"kind": "lathe", "profile": [[0, 0.2], [0.3, 0.1], [0.34, -0.2]], "subdivide": 2},
//     {"kind": "sphere", "position": [0, 0.3, 0], "scale": [0.3, 0.3, 0.3]}
//   ]}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

struct ShapePart {
  // "lathe", "tube", or a built-in shape's name.
  std::string kind = "sphere";
  // The renderer's material slot that draws this part.
  int32_t slot = 0;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};  // Euler degrees
  Vec3 scale{1, 1, 1};

  // lathe: the outline turned about the y axis, as (distance from the axis, height); a point
  // given twice in a row makes a sharp edge there.
  std::vector<Vec2> profile;
  // tube: the centre line, and the radius at each point (the last one holds for the rest).
  std::vector<Vec3> path;
  std::vector<float> radii;
  // Points added between each pair of profile or path points, on a smooth curve through them.
  int32_t subdivide = 0;
  // Steps around the axis (lathe) or the centre line (tube).
  int32_t segments = 16;
  // lathe: degrees swept, centred on arcCentre (0 faces +z, the front); under 360 leaves an
  // opening, and the surface is then drawn from both sides.
  float arc = 360;
  float arcCentre = 180;
  // lathe, with an arc under 360: only the outline below this height is open; above it the
  // surface goes all the way round (a fringe over a face), in one piece with the rest.
  float openBelow = 1e6f;
  // lathe: ridges around the axis (locks of hair, a fluted pot): how many, and how deep as
  // a share of the radius.
  int32_t lobes = 0;
  float lobeDepth = 0;
  // lathe: the radius also swells towards the front (+z) by this share, and towards the
  // back when negative (a fringe, a long back).
  float frontBulge = 0;
  // Texture coordinates are (turn around the axis 0..1, length along the outline in shape
  // units); uvScale multiplies them, so a pattern can be tuned per mesh.
  Vec2 uvScale{1, 1};
  // Copies of the part turned about the y axis: `copies` of them over `copyArc` degrees
  // from `copyStart` (a full turn spaces them evenly; a shorter arc includes both ends).
  int32_t copies = 1;
  float copyArc = 360;
  float copyStart = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("kind", &ShapePart::kind);
    f.Field("slot", &ShapePart::slot);
    f.Field("position", &ShapePart::position);
    f.Field("rotation", &ShapePart::rotation);
    f.Field("scale", &ShapePart::scale);
    f.Field("profile", &ShapePart::profile);
    f.Field("path", &ShapePart::path);
    f.Field("radii", &ShapePart::radii);
    f.Field("subdivide", &ShapePart::subdivide);
    f.Field("segments", &ShapePart::segments);
    f.Field("arc", &ShapePart::arc);
    f.Field("arcCentre", &ShapePart::arcCentre);
    f.Field("openBelow", &ShapePart::openBelow);
    f.Field("lobes", &ShapePart::lobes);
    f.Field("lobeDepth", &ShapePart::lobeDepth);
    f.Field("frontBulge", &ShapePart::frontBulge);
    f.Field("uvScale", &ShapePart::uvScale);
    f.Field("copies", &ShapePart::copies);
    f.Field("copyArc", &ShapePart::copyArc);
    f.Field("copyStart", &ShapePart::copyStart);
  }
};

class MeshShape {
 public:
  explicit MeshShape(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  std::vector<ShapePart> parts;

  template <class F>
  static void Declare(F& f) {
    f.Field("parts", &MeshShape::parts);
  }

  // The number of material slots the shape uses (its highest slot + 1; at least 1).
  int32_t SlotCount() const;

 private:
  std::string name_;
};

}  // namespace platform
