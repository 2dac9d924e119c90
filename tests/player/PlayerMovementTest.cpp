// The player's walk: the joystick's deflection scaled by 7 and clamped per axis, the start
// delay, the stop on release, and the turn toward the walking direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "PlayerFixture.h"
#include "platform/animation/Animator.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "scenery/Rotator.h"

using testsupport::GameRun;
using namespace playertest;

namespace {

std::string Stick(double at, float x, float y) {
  std::ostringstream line;
  line << at << " joystick " << x << " " << y << "\n";
  return line.str();
}

float PlanarAngle(const Vec3& a, const Vec3& b) {
  const Vec3 flatA = glm::normalize(Vec3(a.x, 0, a.z));
  const Vec3 flatB = glm::normalize(Vec3(b.x, 0, b.z));
  return std::acos(std::clamp(glm::dot(flatA, flatB), -1.0f, 1.0f));
}

struct WalkCase {
  const char* name;
  float x, y;
  // Expected world velocity in units per second: axisLimit 2.5, speed 2.
  float vx, vz;
};

class WalkSpeed : public ::testing::TestWithParam<WalkCase> {};

}  // namespace

TEST_P(WalkSpeed, FollowsTheStickClampedPerAxis) {
  const WalkCase& c = GetParam();
  GameRun run(kYard, std::string(kStartAtTenth) + Stick(1.0, c.x, c.y));
  run.RunUntil(1.0 + 1e-3);
  const Vec3 from = Player().Owner().Position();
  run.RunFor(0.5);
  const Vec3 velocity = (Player().Owner().Position() - from) / 0.5f;
  EXPECT_NEAR(velocity.x, c.vx, 0.02f);
  EXPECT_NEAR(velocity.z, c.vz, 0.02f);
  EXPECT_FLOAT_EQ(velocity.y * 0.5f, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Player, WalkSpeed,
    ::testing::Values(WalkCase{"Gentle", 0.2f, 0, 2.8f, 0},  // 0.2 x 7 = 1.4, under the limit
                      WalkCase{"FullRight", 1, 0, 5, 0},
                      WalkCase{"JustAtTheLimit", 2.5f / 7, 0, 5, 0},
                      // Both axes clamped on their own: sqrt(2) times as fast as one.
                      WalkCase{"HalfDiagonal", 0.5f, 0.5f, 5, 5},
                      WalkCase{"FullDiagonal", -1, -1, -5, -5},
                      WalkCase{"OneClampedOneNot", -1, 0.1f, -5, 1.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMovement, StandsStillUntilATenthAfterTheLevelStarts) {
  // The press at 0.1 starts the level, OnLevelStart comes at 0.3, walking at 0.4.
  GameRun run(kYard, std::string("0.05 joystick 1 0\n") + kStartAtTenth);
  const Vec3 start = Player().Owner().Position();
  run.RunUntil(0.38);
  EXPECT_EQ(Player().Owner().Position(), start);
  EXPECT_FALSE(Player()._gameStarted);
  run.RunUntil(0.45);
  EXPECT_TRUE(Player()._gameStarted);
  EXPECT_GT(Player().Owner().Position().x, start.x);
}

TEST(PlayerMovement, StopsAtOnceOnReleaseAndKeepsItsFacing) {
  GameRun run(kYard, std::string(kStartAtTenth) + Stick(1.0, 1, 0) + Stick(1.5, 0, 0));
  run.RunUntil(1.5 + 1e-3);
  const Vec3 stoppedAt = Player().Owner().Position();
  const Vec3 facing = Player().Owner().Forward();
  EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
  run.RunFor(0.5);
  EXPECT_EQ(Player().Owner().Position(), stoppedAt);
  EXPECT_EQ(Player().Owner().Forward(), facing);
  EXPECT_EQ(Player().horizontal, 0.0f);
}

TEST(PlayerMovement, TurnsAtItsTurnRateAboutTheVertical) {
  // Walking right, then reversing: the turn is limited to rotationSpeed per second and the
  // character stays upright even when the new direction is straight behind it.
  GameRun run(kYard, std::string(kStartAtTenth) + Stick(1.0, 1, 0) + Stick(1.5, -1, 0));
  run.RunUntil(1.5 - 1e-3);
  const Vec3 before = Player().Owner().Forward();
  run.RunFor(1.0 / 60);
  GameObject& self = Player().Owner();
  EXPECT_NEAR(PlanarAngle(before, self.Forward()), Player().rotationSpeed / 60.0f, 1e-3f);
  EXPECT_NEAR(self.Up().y, 1.0f, 1e-5f);
  run.RunFor(0.5);
  EXPECT_NEAR(self.Forward().x, -1.0f, 1e-3f);
  EXPECT_NEAR(self.Up().y, 1.0f, 1e-5f);
}

TEST(PlayerMovement, DrivesTheWalkAnimationByItsLastSpeed) {
  // Full right is 5 units a second: a tenth of that is the animation's speed.
  GameRun run(kYard, std::string(kStartAtTenth) + Stick(1.0, 1, 0) + Stick(2.0, 0, 0));
  auto* animator = Player().Owner().GetComponentInChildren<platform::Animator>();
  ASSERT_NE(animator, nullptr);
  const int32_t velocity = platform::Animator::StringToHash("Velocity");
  run.RunUntil(0.9);
  EXPECT_EQ(animator->GetFloat(velocity), 0.0f);
  run.RunUntil(1.5);
  EXPECT_NEAR(animator->GetFloat(velocity), 0.5f, 1e-3f);
  // The frame after the release still reports the last move; then it settles at rest.
  run.RunUntil(2.2);
  EXPECT_EQ(animator->GetFloat(velocity), 0.0f);
}

// After a quarter turn of the view, the stick still means the screen: up walks up the
// screen, right walks right.
TEST(PlayerMovement, SteersByTheViewAfterTheCameraTurns) {
  for (const bool left : {true, false}) {
    GameRun run("Level01", "0.5 tap 540 1200\n");
    run.RunUntil(1.0);
    salon::Rotator* rotator = salon::Rotator::Instance();
    ASSERT_NE(rotator, nullptr);
    left ? rotator->RotateLeft() : rotator->RotateRight();
    run.RunFor(1.1);
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    platform::GameObject& player = *run.Find("Player");
    for (const platform::Vec2 stick : {platform::Vec2(0, 1), platform::Vec2(1, 0)}) {
      const platform::Vec3 before = camera->WorldToScreenPoint(player.Position());
      platform::Input::SetScriptedJoystick(stick);
      run.RunFor(0.3);
      platform::Input::SetScriptedJoystick(std::nullopt);
      const platform::Vec3 moved = camera->WorldToScreenPoint(player.Position()) - before;
      const platform::Vec2 onScreen = glm::normalize(platform::Vec2(moved.x, moved.y));
      EXPECT_GT(glm::dot(onScreen, stick), 0.9f)
          << (left ? "left" : "right") << " turn, stick " << stick.x << "," << stick.y;
    }
  }
}
