/*
 * Builds oriented boxes and capsules in world space, tests whether two of them overlap, and works
 * out how a capsule must move to clear another shape. Overlaps and CapsulePenetration choose a
 * test by kind: two boxes are checked for a separating axis, two capsules compare the gap between
 * their core segments with their radii, and a mixed pair measures the core segment against the box
 * in the box's own frame. The box code projects with plain dot products, so it relies on the axes
 * being unit length and perpendicular. No state is kept between calls.
 */
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Compared with lengths in some places and squared lengths in others: ClosestPointsOnSegments
// tests squared lengths, so there a segment up to about 0.001 long counts as a point.
constexpr float kEpsilon = 1e-6f;

float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

// A segment against a box, worked out in the box's own frame where it is axis-aligned.
struct SegmentBoxResult {
  // When this is set the other fields keep their defaults, since no closest pair is worked out for
  // a crossing segment.
  bool intersects = false;
  float distanceSq = 0;
  Vec3 onSegment{0, 0, 0};  // box frame
  Vec3 onBox{0, 0, 0};      // box frame
};

// Distances are the same in both frames, so a squared distance measured here can be compared
// directly with a world radius.
Vec3 ToBoxFrame(const CollisionShape& box, const Vec3& world) {
  const Vec3 d = world - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Slab test of segment p-q against the box [-h, h].
bool SegmentHitsBox(const Vec3& p, const Vec3& q, const Vec3& h) {
  const Vec3 d = q - p;
  // Fractions along p-q, starting at the whole segment and narrowed by each slab. With p.x = -3,
  // q.x = 1 and h.x = 1, the x slab gives enter 0.5 and leave 1.
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    // A segment running parallel to the slab never crosses its faces, so its start alone decides;
    // this also avoids dividing by zero. A zero-length segment takes this path on all three axes.
    if (std::abs(d[i]) < kEpsilon) {
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - p[i]) / d[i];
    float t2 = (h[i] - p[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  return true;
}

// When a segment does not cross the box, the closest pair lies at one of its ends or against
// one of the box's twelve edges (a face can only be closest along a parallel stretch of the
// segment, and that stretch reaches an end or an edge at the same distance).
SegmentBoxResult SegmentAgainstBox(const CollisionShape& box, const Vec3& worldP,
                                   const Vec3& worldQ) {
  SegmentBoxResult result;
  const Vec3 p = ToBoxFrame(box, worldP);
  const Vec3 q = ToBoxFrame(box, worldQ);
  const Vec3& h = box.halfExtents;
  if (SegmentHitsBox(p, q, h)) {
    result.intersects = true;
    return result;
  }
  result.distanceSq = INFINITY;
  const bool point = glm::dot(q - p, q - p) <= kEpsilon * kEpsilon;
  auto consider = [&](const Vec3& onSegment, const Vec3& onBox) {
    const Vec3 d = onSegment - onBox;
    const float distanceSq = glm::dot(d, d);
    if (distanceSq < result.distanceSq) {
      result.distanceSq = distanceSq;
      result.onSegment = onSegment;
      result.onBox = onBox;
    }
  };
  consider(p, glm::clamp(p, -h, h));
  if (point) return result;  // a ball's centre: the clamped point is the closest one
  consider(q, glm::clamp(q, -h, h));
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // The two bits of corner pick the signs on u and v, giving the four edges parallel to axis:
    // corner 2 is the edge at -h[u], +h[v].
    for (int corner = 0; corner < 4; ++corner) {
      Vec3 from(0), to(0);
      from[axis] = -h[axis];
      to[axis] = h[axis];
      from[u] = to[u] = (corner & 1) ? h[u] : -h[u];
      from[v] = to[v] = (corner & 2) ? h[v] : -h[v];
      Vec3 onSegment, onEdge;
      ClosestPointsOnSegments(p, q, from, to, onSegment, onEdge);
      consider(onSegment, onEdge);
    }
  }
  return result;
}

bool BoxesOverlap(const CollisionShape& a, const CollisionShape& b) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The cosine between a's axis i and b's axis j; with these and t, the whole test runs in a's
      // frame.
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // The epsilon keeps near-parallel edges (a zero cross product) from a false separation.
      absR[i][j] = std::abs(r[i][j]) + kEpsilon;
    }
  const Vec3 offset = b.center - a.center;
  const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]),
                      glm::dot(offset, a.axes[2])};
  const Vec3& ha = a.halfExtents;
  const Vec3& hb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::abs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(tj) > ra + hb[j]) return false;
  }
  // The axis here is a's axis i crossed with b's axis j. It is not normalised, which does no harm
  // because the offset and both radii are scaled alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(tl) > ra + rb) return false;
    }
  }
  return true;
}

// A direction to push a capsule whose core has gone inside a box: out through the face
// nearest to the core point closest to the box's centre.
Penetration PushOutOfBox(const CollisionShape& box, const CollisionShape& capsule,
                         float clearance) {
  Vec3 core, centre;
  // Passing the box's centre as both ends makes the second segment a point, so core becomes the
  // capsule's core point closest to it.
  ClosestPointsOnSegments(capsule.segmentStart, capsule.segmentEnd, box.center, box.center, core,
                          centre);
  const Vec3 local = ToBoxFrame(box, core);
  int best = 0;
  float bestDepth = INFINITY;
  for (int i = 0; i < 3; ++i) {
    // With half sizes (1, 2, 1) and local (0.7, 0.5, 0) the depths are 0.3, 1.5 and 1, so the push
    // goes out along +axes[0]. On a tie the lower axis wins.
    const float depth = box.halfExtents[i] - std::abs(local[i]);
    if (depth < bestDepth) {
      bestDepth = depth;
      best = i;
    }
  }
  Penetration out;
  out.normal = local[best] < 0 ? -box.axes[best] : box.axes[best];
  // Reaching the face only brings the core point to the surface; the radius and clearance must be
  // added to bring the capsule's side out too.
  out.depth = bestDepth + capsule.radius + clearance;
  return out;
}

}  // namespace

CollisionShape CollisionShape::Box(const Vec3& center, const Vec3 (&axes)[3],
                                   const Vec3& halfExtents) {
  CollisionShape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  for (int i = 0; i < 3; ++i) shape.axes[i] = axes[i];
  // The tests use [-h, h] as a range and clamp to it, so half sizes must not be negative.
  shape.halfExtents = glm::abs(halfExtents);
  return shape;
}

CollisionShape CollisionShape::Sphere(const Vec3& center, float radius) {
  return Capsule(center, center, radius);
}

CollisionShape CollisionShape::Capsule(const Vec3& segmentStart, const Vec3& segmentEnd,
                                       float radius) {
  CollisionShape shape;
  shape.kind = Kind::Capsule;
  // The middle of the core; CapsulePenetration uses it to choose a direction when two cores cross.
  shape.center = (segmentStart + segmentEnd) * 0.5f;
  shape.segmentStart = segmentStart;
  shape.segmentEnd = segmentEnd;
  shape.radius = std::abs(radius);
  return shape;
}

Bounds CollisionShape::WorldBounds() const {
  if (kind == Kind::Capsule) {
    return {glm::min(segmentStart, segmentEnd) - Vec3(radius),
            glm::max(segmentStart, segmentEnd) + Vec3(radius)};
  }
  // Each axis adds its absolute share, which gives the farthest corner's reach. A unit-half-size
  // box turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
  const Vec3 extents = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                       glm::abs(axes[2]) * halfExtents.z;
  return Bounds::FromCenterExtents(center, extents);
}

CollisionShape CollisionShape::Inflated(float margin) const {
  CollisionShape grown = *this;
  if (kind == Kind::Box)
    grown.halfExtents += Vec3(margin);
  else
    grown.radius += margin;
  return grown;
}

// s and t are the fractions along the first and second segment. The closest points of the infinite
// lines are solved first, then clamped to the ends. Segments too short to have a direction are
// handled apart, which keeps a and e from being zero divisors.
float ClosestPointsOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2,
                              Vec3& onFirst, Vec3& onSecond) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEpsilon && e <= kEpsilon) {
    // both are points
  } else if (a <= kEpsilon) {
    t = Clamp01(f / e);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = Clamp01(-c / a);
    } else {
      const float b = glm::dot(d1, d2);
      // Equals a * e times the squared sine of the angle between the segments, so comparing it
      // with kEpsilon * a * e judges the angle alone, whatever the lengths.
      const float denom = a * e - b * b;
      // Parallel segments: any point works; start from the first one's start.
      s = denom > kEpsilon * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
      // The second segment's best point for this s. If it falls past an end, t is pinned there and
      // s must be solved again for that end. For (0,0,0)-(4,0,0) and (1,3,0)-(1,1,0), s is 0.25
      // and t is 1.5, so t becomes 1, s stays 0.25 and the squared distance is 1.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  onFirst = p1 + d1 * s;
  onSecond = p2 + d2 * t;
  const Vec3 gap = onFirst - onSecond;
  return glm::dot(gap, gap);
}

bool Overlaps(const CollisionShape& a, const CollisionShape& b) {
  using Kind = CollisionShape::Kind;
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
  if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
    Vec3 onA, onB;
    const float reach = a.radius + b.radius;
    return ClosestPointsOnSegments(a.segmentStart, a.segmentEnd, b.segmentStart, b.segmentEnd, onA,
                                   onB) <= reach * reach;
  }
  // A mixed pair may come in either order; sorting it out here lets one test serve both.
  const CollisionShape& box = a.kind == Kind::Box ? a : b;
  const CollisionShape& capsule = a.kind == Kind::Box ? b : a;
  const SegmentBoxResult hit = SegmentAgainstBox(box, capsule.segmentStart, capsule.segmentEnd);
  return hit.intersects || hit.distanceSq <= capsule.radius * capsule.radius;
}

// The first shape must be a capsule: its segment and radius are read without checking its kind.
// out is written only when the result is true.
bool CapsulePenetration(const CollisionShape& capsule, const CollisionShape& other, float clearance,
                        Penetration& out) {
  const float reach = capsule.radius + clearance;
  if (other.kind == CollisionShape::Kind::Capsule) {
    Vec3 onCapsule, onOther;
    // Radii 0.3 and 0.4 with clearance 0.1 give a target of 0.8; cores 0.5 apart then need a push
    // of 0.3.
    const float target = reach + other.radius;
    const float distanceSq =
        ClosestPointsOnSegments(capsule.segmentStart, capsule.segmentEnd, other.segmentStart,
                                other.segmentEnd, onCapsule, onOther);
    if (distanceSq >= target * target) return false;
    const float distance = std::sqrt(distanceSq);
    if (distance > kEpsilon) {
      out.normal = (onCapsule - onOther) / distance;
    } else {
      // Cores cross: push sideways, away from the other's middle, or along +x as a last resort.
      Vec3 away = capsule.center - other.center;
      // Dropping the height keeps the push horizontal. If one middle is straight above the other
      // nothing is left to normalise, hence the fixed +x.
      away.y = 0;
      out.normal = glm::length(away) > kEpsilon ? glm::normalize(away) : Vec3(1, 0, 0);
    }
    out.depth = target - distance;
    return true;
  }
  const SegmentBoxResult hit = SegmentAgainstBox(other, capsule.segmentStart, capsule.segmentEnd);
  // With the core in the box or on its surface, the closest pair gives no usable direction, so a
  // face is chosen instead. Catching this first also keeps the division by distance below away
  // from zero.
  if (hit.intersects || hit.distanceSq <= kEpsilon * kEpsilon) {
    out = PushOutOfBox(other, capsule, clearance);
    return true;
  }
  if (hit.distanceSq >= reach * reach) return false;
  const float distance = std::sqrt(hit.distanceSq);
  const Vec3 local = (hit.onSegment - hit.onBox) / distance;
  // local is in the box's frame; summing the axes weighted by its components turns it back into a
  // world direction, still of unit length.
  out.normal = other.axes[0] * local.x + other.axes[1] * local.y + other.axes[2] * local.z;
  out.depth = reach - distance;
  return true;
}

}  // namespace platform
