/*
 * Checks the rotation helpers by where they send known directions, and then the object hierarchy
 * that builds on such rotations. Forward is +z and up is +y; Euler angles are in degrees, while
 * RotateTowards takes its step in radians. Results are compared within small tolerances, because
 * the trigonometry leaves tiny remainders where a zero is meant.
 */
#include "platform/base/Math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/World.h"

namespace platform {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The last check fixes the order of the turns: a roll of 90 takes up to -x, and the yaw of 90 then
// takes it to +z. With the yaw first, up would end at -x.
TEST(MathTest, EulerAnglesTurnTheWayTheGameExpects) {
  struct Turn {
    Vec3 euler;
    Vec3 forward;  // where +z ends up
  };
  const Turn turns[] = {
      {{0, 90, 0}, {1, 0, 0}},                             // yaw right
      {{0, -90, 0}, {-1, 0, 0}},                           // yaw left
      {{90, 0, 0}, {0, -1, 0}},                            // pitch down
      {{0, 180, 0}, {0, 0, -1}}, {{0, 0, 90}, {0, 0, 1}},  // roll keeps forward
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(testing::Message() << t.euler.x << "," << t.euler.y << "," << t.euler.z);
    ExpectNear(FromEuler(t.euler) * Vec3(0, 0, 1), t.forward);
  }
  // Roll comes first, then pitch, then yaw: up after a roll of 90 and a yaw of 90.
  ExpectNear(FromEuler(Vec3(0, 90, 90)) * Vec3(0, 1, 0), Vec3(0, 0, 1));
}

TEST(MathTest, EulerAnglesSurviveARoundTripInZeroTo360) {
  // Pitch stays inside -90 to 90. Beyond that the same rotation also has a second set of angles,
  // and at exactly 90 yaw and roll turn about one axis, so the angles could not be compared one by
  // one.
  for (float x : {-80.0f, -30.0f, 0.0f, 45.0f, 85.0f})
    for (float y : {-170.0f, -90.0f, 0.0f, 30.0f, 135.0f, 359.0f})
      for (float z : {-120.0f, 0.0f, 10.0f, 200.0f}) {
        const Vec3 back = ToEuler(FromEuler(Vec3(x, y, z)));
        SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(back[i], 0);
          EXPECT_LT(back[i], 360);
        }
        // The same rotation, whatever the angles read.
        EXPECT_NEAR(std::abs(glm::dot(FromEuler(back), FromEuler(Vec3(x, y, z)))), 1, 1e-5);
        // The angles come back wrapped: a pitch of -80 reads 280.
        EXPECT_NEAR(back.x, WrapDegrees(x), 1e-2);
        EXPECT_NEAR(back.y, WrapDegrees(y), 1e-2);
        EXPECT_NEAR(back.z, WrapDegrees(z), 1e-2);
      }
}

TEST(MathTest, WrapDegreesLandsInZeroTo360) {
  // As a float, 359.99999 rounds to 360, since neighbouring values there lie about 0.00003 apart;
  // it must therefore give 0. 725 loses two turns and leaves 5.
  const std::pair<float, float> cases[] = {
      {0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {359.99999f, 0}, {180, 180},
  };
  for (const auto& [in, out] : cases) EXPECT_NEAR(WrapDegrees(in), out, 1e-3) << in;
}

TEST(MathTest, LookRotationFacesAlongForwardWithUpKeptUp) {
  for (const Vec3& forward : {Vec3(1, 0, 0), Vec3(0, 0, -3), Vec3(1, 1, 0), Vec3(0, 1, 0)}) {
    const Quat q = LookRotation(forward);
    ExpectNear(q * Vec3(0, 0, 1), glm::normalize(forward));
    // Only a level direction can keep up exactly upright. For (0, 1, 0) forward is parallel to up,
    // so just the facing is checked.
    if (std::abs(forward.y) < 1e-6f) ExpectNear(q * Vec3(0, 1, 0), Vec3(0, 1, 0));
  }
}

TEST(MathTest, RotateTowardsTurnsByAtMostTheStepAndReachesTheTarget) {
  const Vec3 halfTurn = RotateTowards(Vec3(0, 0, 1), Vec3(1, 0, 0), kDegToRad * 45, 0);
  ExpectNear(halfTurn, glm::normalize(Vec3(1, 0, 1)));
  // A step of 10 radians and 5 units of length is more than enough, so the result must stop at the
  // target and not pass it.
  ExpectNear(RotateTowards(Vec3(0, 0, 1), Vec3(2, 0, 0), 10, 5), Vec3(2, 0, 0));
  // Opposite directions still turn.
  const Vec3 away = RotateTowards(Vec3(0, 0, 1), Vec3(0, 0, -1), kDegToRad * 90, 0);
  // Opposite vectors have no single plane to turn in, so any direction at right angles to the
  // start is accepted as long as it keeps its length.
  EXPECT_NEAR(glm::dot(away, Vec3(0, 0, 1)), 0, 1e-4);
  EXPECT_NEAR(glm::length(away), 1, 1e-5);
}

TEST(MathTest, PointsGoToTheWorldAndBackThroughTheHierarchy) {
  World world;
  GameObject* stand = world.Create("Stand");
  stand->SetLocalPosition(Vec3(1, 2, 3));
  stand->SetLocalEulerAngles(Vec3(0, 90, 0));
  stand->SetLocalScale(Vec3(2));
  GameObject* hook = world.Create("Hook", stand);
  hook->SetLocalPosition(Vec3(0, 0, 1));
  ExpectNear(hook->Position(), Vec3(3, 2, 3));  // 2 units along the stand's forward, +x
  ExpectNear(stand->InverseTransformPoint(stand->TransformPoint(Vec3(0.3f, -1, 4))),
             Vec3(0.3f, -1, 4));
  ExpectNear(hook->Forward(), Vec3(1, 0, 0));
  // The world offset from the stand is (0, 0, 2). Undoing the yaw gives (-2, 0, 0), and undoing
  // the scale of 2 gives (-1, 0, 0).
  hook->SetPosition(Vec3(1, 2, 5));
  ExpectNear(hook->LocalPosition(), Vec3(-1, 0, 0));
  hook->LookAt(Vec3(1, 2, 0));
  ExpectNear(hook->Forward(), Vec3(0, 0, -1));
}

}  // namespace
}  // namespace platform
