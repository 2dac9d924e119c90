#include "platform/physics/CharacterMover.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../support/TestSupport.h"

#include "platform/base/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

constexpr double kFrame = 1.0 / 50.0;
constexpr float kRadius = 0.5f;
constexpr float kSkin = 0.01f;

class CharacterMoverTest : public ::testing::Test {
 protected:
  CharacterMoverTest() {
    World::SetCurrent(&world);
    Time::Reset();
    Time::BeginFrame(kFrame);
    player = world.Create("Player");
    mover = player->AddComponent<CharacterMover>();
    mover->radius = kRadius;
    mover->height = 2;
    mover->center = {0, 1, 0};
    mover->skinWidth = kSkin;
  }
  ~CharacterMoverTest() override { World::SetCurrent(nullptr); }

  // A wall one unit thick whose near face is the plane x = faceX, 10 long along z.
  BoxCollider* WallAt(float faceX, float yaw = 0, GameObject* parent = nullptr) {
    GameObject* wall = world.Create("Wall", parent);
    wall->SetPosition({faceX + 0.5f, 1, 0});
    wall->SetEulerAngles({0, yaw, 0});
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {1, 2, 10};
    return box;
  }
  void Walk(const Vec3& perFrame, int frames) {
    for (int i = 0; i < frames; ++i) mover->Move(perFrame);
  }

  World world;
  GameObject* player = nullptr;
  CharacterMover* mover = nullptr;
};

// NaN or a move beyond the world would carry the player off to NaN for good; such moves are
// refused with one error, and so is a wall scaled past the world's range.
TEST_F(CharacterMoverTest, MovesAndSizesBeyondTheWorldAreRefused) {
  testsupport::LogCapture log;
  GameObject* far = world.Create("Far");
  far->SetLocalScale(Vec3(1e6f));
  GameObject* child = world.Create("Inner", far);
  child->SetLocalScale(Vec3(1e6f));
  child->AddComponent<BoxCollider>()->size = {1e6f, 1e6f, 1e6f};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Vec3& move : {Vec3(nan, 0, 0), Vec3(1e30f, 0, 0), Vec3(0, 0, -1e7f)}) {
    mover->Move(move);
    EXPECT_EQ(player->Position(), Vec3(0)) << move.x;
  }
  int refusals = 0;
  for (const auto& line : log.lines)
    refusals += line.message.find("does not move") != std::string::npos;
  EXPECT_EQ(refusals, 1);
  Walk({0.1f, 0, 0}, 5);  // a sound move goes again
  EXPECT_NEAR(player->Position().x, 0.5f, 1e-3f);
  EXPECT_TRUE(log.Has(Log::Level::Error, "physics: the collider of Far/Inner is left out"));
}

TEST_F(CharacterMoverTest, WalkingIntoAWallStopsAtTheWall) {
  WallAt(2.5f);
  Walk({0.1f, 0, 0}, 50);
  EXPECT_NEAR(player->Position().x, 2.5f - kRadius - kSkin, 1e-3f);
  EXPECT_NEAR(player->Position().z, 0, 1e-4f);
  EXPECT_TRUE(mover->WasBlocked());
  EXPECT_NEAR(glm::length(mover->Velocity()), 0, 1e-2f);
}

TEST_F(CharacterMoverTest, WalkingDiagonallyIntoAWallSlidesAlongIt) {
  WallAt(2.5f);
  Walk({0.1f, 0, 0.1f}, 30);
  EXPECT_NEAR(player->Position().x, 2.5f - kRadius - kSkin, 1e-3f);
  EXPECT_NEAR(player->Position().z, 3.0f, 1e-3f);
  // Sliding keeps the along-wall part of the step.
  EXPECT_NEAR(mover->Velocity().x, 0, 1e-2f);
  EXPECT_NEAR(mover->Velocity().z, 0.1f / kFrame, 1e-2f);
}

TEST_F(CharacterMoverTest, SlidesAlongATurnedWallAndStopsInACorner) {
  // A wall turned 45 degrees across the way: pushing along +x slides off along its face.
  GameObject* wall = world.Create("Diagonal");
  wall->SetEulerAngles({0, 45, 0});
  wall->SetPosition({3, 1, 0});
  wall->AddComponent<BoxCollider>()->size = {1, 2, 20};
  Walk({0.05f, 0, 0}, 100);
  // The face toward the mover is the wall's local -x side, turned by 45 degrees; the mover
  // keeps half the wall's thickness plus its radius and skin from the wall's middle plane.
  const Vec3 normal = glm::normalize(Vec3(-1, 0, 1));
  const float distance = glm::dot(player->Position() - Vec3(3, 0, 0), normal);
  EXPECT_NEAR(distance, 0.5f + kRadius + kSkin, 2e-3f);
  EXPECT_GT(player->Position().z, 0.5f);  // it slid

  // A second wall closing the corner stops it altogether.
  WallAt(player->Position().x + kRadius + kSkin + 0.05f);
  Walk({0.05f, 0, 0}, 40);
  const Vec3 settled = player->Position();
  Walk({0.05f, 0, 0}, 5);
  EXPECT_NEAR(glm::length(player->Position() - settled), 0, 1e-3f);
}

TEST_F(CharacterMoverTest, AFastStepDoesNotTunnelThroughAThinWall) {
  GameObject* panel = world.Create("Panel");
  panel->SetPosition({3, 1, 0});
  panel->AddComponent<BoxCollider>()->size = {0.05f, 2, 10};
  mover->Move({10, 0, 0});
  EXPECT_LT(player->Position().x, 3 - 0.025f - kRadius + 1e-3f);
}

TEST_F(CharacterMoverTest, StopsAtRoundObstaclesAtTheSumOfTheRadii) {
  struct RoundCase {
    const char* name;
    bool capsule;
  };
  for (const RoundCase& c : {RoundCase{"ball", false}, RoundCase{"customer capsule", true}}) {
    SCOPED_TRACE(c.name);
    player->SetPosition({0, 0, 0});
    GameObject* obstacle = world.Create("Obstacle");
    obstacle->SetPosition({3, 1, 0});
    if (c.capsule)
      obstacle->AddComponent<CapsuleCollider>()->radius = 0.3f;
    else
      obstacle->AddComponent<SphereCollider>()->radius = 0.3f;
    Walk({0.1f, 0, 0}, 40);
    EXPECT_NEAR(player->Position().x, 3 - 0.3f - kRadius - kSkin, 2e-3f);
    world.Destroy(*obstacle);
    world.FlushDestroyed(0);
  }
}

TEST_F(CharacterMoverTest, PassesThroughTriggersAndWhatItCarries) {
  struct PassCase {
    const char* name;
    bool trigger;
    bool carried;  // a child of the player
  };
  const PassCase cases[] = {{"trigger zone", true, false},
                            {"carried solid piece", false, true},
                            {"disabled wall", false, false}};
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->SetPosition({0, 0, 0});
    BoxCollider* box = WallAt(2.5f, 0, c.carried ? player : nullptr);
    if (c.carried) box->Owner().SetLocalPosition({1, 1, 0});
    box->isTrigger = c.trigger;
    if (!c.trigger && !c.carried) box->SetEnabled(false);
    Walk({0.1f, 0, 0}, 50);
    EXPECT_NEAR(player->Position().x, 5.0f, 1e-3f);
    world.Destroy(box->Owner());
    world.FlushDestroyed(0);
  }
}

TEST_F(CharacterMoverTest, VelocityIsTheActualMovementOverTheFrame) {
  EXPECT_EQ(mover->Velocity(), Vec3(0));  // before any move
  mover->Move({0.1f, 0, -0.05f});
  EXPECT_NEAR(mover->Velocity().x, 0.1f / kFrame, 1e-3f);
  EXPECT_NEAR(mover->Velocity().z, -0.05f / kFrame, 1e-3f);
  mover->Move(Vec3(0));
  EXPECT_EQ(mover->Velocity(), Vec3(0));
  EXPECT_NEAR(player->Position().x, 0.1f, 1e-5f);
  // Up and down are moved as asked too: there is no gravity.
  mover->Move({0, 0.5f, 0});
  EXPECT_NEAR(player->Position().y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace platform
