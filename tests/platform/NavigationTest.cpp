// Navigation: a floor with a long block across the middle, and one walker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include <glm/geometric.hpp>
#include "../support/GameRun.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationLimits.h"
#include "platform/navigation/NavigationSystem.h"

#include "../support/TestSupport.h"
#include "platform/base/Files.h"

namespace {

using platform::GameObject;
using platform::NavMeshAgent;
using platform::Vec3;

// The length of one step at 60 frames a second. RunFor(kFrame) is used below where a change needs
// a single frame to take effect.
constexpr double kFrame = 1.0 / 60.0;

// Distance across the floor; height is ignored, so a walker slightly above or below its target
// still counts as there.
float Flat(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class NavigationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    // Gives the scene time to build its mesh, which the tests need before they set a destination.
    run.RunFor(0.1);
    // Belongs to the scene inside run, so it must not be used once run is gone.
    walker = run.Find("Walker")->GetComponent<NavMeshAgent>();
  }
  Vec3 At(const char* name) { return run.Find(name)->Position(); }
  // Steps the engine until the walker is within reach of the target and returns the time of
  // arrival, or nothing when the seconds run out. The position is checked before each step, so a
  // walker already there returns without a frame being run.
  std::optional<double> RunUntilNear(const Vec3& target, float within, double seconds) {
    const double limit = platform::Time::NowPrecise() + seconds;
    while (platform::Time::NowPrecise() < limit) {
      const Vec3 at = walker->Owner().Position();
      // The block: x within 2.1 of the middle, z from -4.2 to 12.2.
      crossedBlock = crossedBlock || (std::abs(at.x) < 2.1f && at.z > -4.2f && at.z < 12.2f);
      if (Flat(at, target) <= within) return platform::Time::NowPrecise();
      run.engine->Frame(kFrame);
    }
    return std::nullopt;
  }

  testsupport::GameRun run{"scenes/tests/CustomerNavigation.json"};
  NavMeshAgent* walker = nullptr;
  // Once set it stays set, and only positions seen by RunUntilNear count. Read it after that call.
  bool crossedBlock = false;
};

TEST_F(NavigationRun, TheWalkerGoesRoundTheBlockAndStopsAtItsDestination) {
  // From the left of the block to its right: the way round is much longer than the crow flies.
  walker->Owner().SetPosition(At("Goal"));
  // Lets the agent take up the place it was put at before a path is asked for.
  run.RunFor(kFrame);
  walker->SetDestination(At("Across"));
  // Read without a frame in between: the path is known as soon as the destination is set.
  const float path = walker->RemainingDistance();
  EXPECT_GT(path, Flat(At("Goal"), At("Across")) + 4.0f);
  ASSERT_TRUE(RunUntilNear(At("Across"), 0.1f, 20));
  // Another second, to show that the walker stays where it arrived and does not drift or
  // overshoot.
  run.RunFor(1.0);
  EXPECT_LE(walker->RemainingDistance(), 0.1f);
  EXPECT_LE(Flat(walker->Owner().Position(), At("Across")), 0.1f);
  EXPECT_NEAR(walker->Owner().Position().y, 0.0f, 0.02f);
  EXPECT_FALSE(crossedBlock);
  EXPECT_LT(glm::length(walker->Velocity()), 0.05f);  // halted there
}

// Sizes that crash the navigation library, exhaust memory or hang the crowd step are refused
// before it sees them.
TEST(NavigationLimitsTest, SizesTheLibraryCannotTakeAreRefused) {
  // Makes a sound input each time, so each case below is refused for the one thing it changes.
  const auto floor = [] {
    platform::NavMeshBuildInput input;
    input.floors.push_back({Vec3(0), Vec3(10, 0.1f, 10), 0});
    return input;
  };
  // An empty answer means that nothing is wrong with the input.
  EXPECT_EQ(platform::CheckBuildInput(floor()), "");
  // The last two cases pass the range checks and fail on the combination. Half extents of 10 make
  // a floor 20 wide, which at a cell size of 0.01 is 2000 cells a side, or 4 million in all.
  const struct {
    std::function<void(platform::NavMeshBuildInput&)> change;
    const char* problem;
  } builds[] = {
      {[](auto& in) { in.cellSize = 0; }, "cell size 0 is not within"},
      {[](auto& in) { in.cellSize = 2147483648.0f; }, "cell size"},
      {[](auto& in) { in.cellHeight = -2147483648.0f; }, "cell height"},
      {[](auto& in) { in.agentRadius = 2147483647.0f; }, "agent radius"},
      {[](auto& in) { in.agentMaxSlope = NAN; }, "agent slope"},
      {[](auto& in) { in.floors[0].halfExtents.x = 1e30f; }, "a floor's place or size"},
      {[](auto& in) { in.floors[0].halfExtents = Vec3(0); }, "a floor has no area"},
      {[](auto& in) { in.cellSize = 0.01f; }, "the floor is too large for the cell size"},
      {[](auto& in) { in.agentRadius = 40; }, "the agent is too large for the cell size"},
  };
  for (const auto& c : builds) {
    platform::NavMeshBuildInput input = floor();
    c.change(input);
    EXPECT_NE(platform::CheckBuildInput(input).find(c.problem), std::string::npos) << c.problem;
  }
  platform::NavAgentParams agent;
  EXPECT_EQ(platform::CheckAgentParams(agent), "");
  // NaN compares false with any number, so a check that only asks whether a value is too small or
  // too large lets it through. It has to be refused for not being within the range.
  const struct {
    std::function<void(platform::NavAgentParams&)> change;
    const char* problem;
  } agents[] = {
      {[](auto& p) { p.radius = 2147483647.0f; }, "radius"},
      {[](auto& p) { p.maxSpeed = 0; }, "speed 0"},
      {[](auto& p) { p.maxSpeed = -3; }, "speed -3"},
      {[](auto& p) { p.maxAcceleration = NAN; }, "acceleration"},
      {[](auto& p) { p.height = 0; }, "height"},
  };
  for (const auto& c : agents) {
    platform::NavAgentParams params;
    c.change(params);
    EXPECT_NE(platform::CheckAgentParams(params).find(c.problem), std::string::npos) << c.problem;
  }
}

TEST_F(NavigationRun, AWalkerOfImpossibleSizeStandsAndSaysWhy) {
  for (float NavMeshAgent::*field : {&NavMeshAgent::radius, &NavMeshAgent::speed}) {
    const Vec3 start = walker->Owner().Position();
    const float kept = walker->*field;
    // The largest 32-bit integer has no exact float and rounds up to 2147483648, which is why the
    // message below shows that number.
    walker->*field = field == &NavMeshAgent::radius ? 2147483647.0f : 0.0f;
    walker->SetDestination(At("Goal"));
    run.RunFor(1.0);
    EXPECT_LT(Flat(walker->Owner().Position(), start), 0.01f);
    // Restored before the next round, so that each round has a single bad value.
    walker->*field = kept;
  }
  // Exactly one message, though the walker stood there for a second of frames: the refusal is not
  // repeated at each step.
  EXPECT_EQ(run.Count("navigation: Walker does not walk: its radius 2147483648 is not within "
                      "0.01 to 10"),
            1);
  EXPECT_EQ(run.Count("navigation: Walker does not walk: its speed 0 is not within 0.001 to 1000"),
            1);
  run.RunFor(2.0);  // sound sizes again: it walks
  // No destination is set again after the sizes are restored; the distance left belongs to the one
  // given while the walker stood.
  EXPECT_GT(walker->RemainingDistance(), 0.0f);
}

TEST_F(NavigationRun, AFloorTheLibraryCannotBuildIsRefusedWithAnError) {
  platform::NavMeshSurface* surface = run.Scene().FindObjectsOfType<platform::NavMeshSurface>()[0];
  surface->cellSize = 0;
  // Switching the surface off and on makes the system build again with the changed cell size; the
  // count below expects one refusal for it, not one a frame.
  surface->SetEnabled(false);
  surface->SetEnabled(true);
  run.RunFor(0.5);
  EXPECT_EQ(run.Count("navigation: no walkable floor is built for scene \"CustomerNavigation\": "
                      "cell size 0 is not within 0.01 to 10"),
            1);
}

TEST_F(NavigationRun, TheWalkerTurnsTowardWhereItWalks) {
  walker->SetDestination(At("Goal"));
  run.RunFor(1.0);
  const Vec3 heading = walker->Owner().Forward();
  const Vec3 velocity = walker->Velocity();
  // The dot product is the speed times the cosine of the angle between the two, so 0.95 allows
  // about 18 degrees. The comparison is strict, so a walker that stands still fails too.
  EXPECT_GT(heading.x * velocity.x + heading.z * velocity.z,
            0.95f * std::hypot(velocity.x, velocity.z));
}

TEST_F(NavigationRun, ADisabledAgentLeavesTheObjectAloneAndGoesOnFromWhereItStands) {
  walker->SetDestination(At("Goal"));
  run.RunFor(0.5);
  walker->SetEnabled(false);
  // On the floor to the left of the block, with a clear straight way to the goal. That is why the
  // remaining distance can be compared with the straight line further down.
  const Vec3 moved(-6, 0, 10);
  walker->Owner().SetPosition(moved);
  run.RunFor(1.0);
  EXPECT_LT(Flat(walker->Owner().Position(), moved), 1e-4f);

  walker->SetEnabled(true);
  run.RunFor(0.5);
  EXPECT_LT(Flat(walker->Owner().Position(), moved), 0.1f);  // no old errand to run
  EXPECT_FALSE(walker->HasDestination());
  walker->SetDestination(At("Goal"));
  EXPECT_NEAR(walker->RemainingDistance(), Flat(moved, At("Goal")), 0.2f);
  EXPECT_TRUE(RunUntilNear(At("Goal"), 0.1f, 10));
}

TEST_F(NavigationRun, AStoppedAgentHaltsAndKeepsItsDestination) {
  walker->SetDestination(At("Goal"));
  run.RunFor(0.5);
  walker->SetStopped(true);
  // The first second is for slowing down; only the next one is measured.
  run.RunFor(1.0);
  const Vec3 halted = walker->Owner().Position();
  run.RunFor(1.0);
  EXPECT_LT(Flat(walker->Owner().Position(), halted), 1e-3f);
  EXPECT_GT(walker->RemainingDistance(), 1.0f);
  // The destination is not set again, so arriving shows that it was kept through the stop.
  walker->SetStopped(false);
  EXPECT_TRUE(RunUntilNear(At("Goal"), 0.1f, 10));
}

TEST_F(NavigationRun, SwitchingAnObstacleOffOpensTheWay) {
  walker->Owner().SetPosition(At("Goal"));
  run.RunFor(kFrame);
  walker->SetDestination(At("Across"));
  const float around = walker->RemainingDistance();
  run.Find("Block")->SetActive(false);
  run.RunFor(kFrame);
  // The destination was set before the block went away, so the path must have been planned again
  // within that one frame.
  EXPECT_LT(walker->RemainingDistance(), around - 4.0f);
  EXPECT_TRUE(RunUntilNear(At("Across"), 0.1f, 10));
}

// --- a crowd at rest

TEST_F(NavigationRun, ACrowdAtRestIsNotSteppedUntilAnAgentStartsMoving) {
  // Rest is measured by the system's count of crowd steps: if it has not changed over half a
  // second of frames, the crowd was left alone.
  platform::NavigationSystem& navigation = *run.engine->FindSubsystem<platform::NavigationSystem>();
  run.RunFor(1.0);
  const uint64_t resting = navigation.CrowdSteps();
  const Vec3 stands = walker->Owner().Position();
  run.RunFor(0.5);
  EXPECT_EQ(navigation.CrowdSteps(), resting);
  // Compared exactly, since an object at rest should not be written to at all.
  EXPECT_EQ(walker->Owner().Position(), stands);

  walker->SetDestination(At("Goal"));
  run.RunFor(kFrame);
  EXPECT_GT(navigation.CrowdSteps(), resting);
  EXPECT_TRUE(RunUntilNear(At("Goal"), 0.1f, 10));
  // Arrived, it slows to a halt, and the crowd rests again.
  run.RunFor(1.0);
  const uint64_t arrived = navigation.CrowdSteps();
  run.RunFor(0.5);
  EXPECT_EQ(navigation.CrowdSteps(), arrived);
}

TEST_F(NavigationRun, ANewAgentOrNewSettingsStirACrowdAtRest) {
  run.RunFor(1.0);
  // A second walker put down on top of the first: the crowd pushes them apart.
  GameObject* other = run.Scene().Create("Other");
  other->SetPosition(walker->Owner().Position() + Vec3(0.1f, 0, 0));
  other->AddComponent<NavMeshAgent>();
  run.RunFor(1.0);
  const float apart = Flat(other->Position(), walker->Owner().Position());
  // They start 0.1 apart, so this distance can only come from the crowd pushing.
  EXPECT_GT(apart, walker->radius + 0.2f);
  // Grown while both stand, the walker pushes the other further off.
  walker->radius = apart;
  // Only the field was changed and no destination was set, so the system has to notice the new
  // radius by itself and wake the crowd.
  run.RunFor(1.0);
  EXPECT_GT(Flat(other->Position(), walker->Owner().Position()), apart + 0.1f);
}

// --- baked meshes

// The walker's way from the goal to the other side of the block, frame by frame.
std::vector<Vec3> WalkAcross(testsupport::GameRun& run, bool* crossedBlock = nullptr) {
  NavMeshAgent* walker = run.Find("Walker")->GetComponent<NavMeshAgent>();
  walker->Owner().SetPosition(run.Find("Goal")->Position());
  run.RunFor(kFrame);
  walker->SetDestination(run.Find("Across")->Position());
  std::vector<Vec3> way;
  // A fixed count of 240 frames, 4 seconds, makes the ways of two runs equally long, so they can
  // be compared point by point.
  for (int frame = 0; frame < 240; ++frame) {
    run.engine->Frame(kFrame);
    const Vec3 at = walker->Owner().Position();
    if (crossedBlock && std::abs(at.x) < 2.1f && at.z > -4.2f && at.z < 12.2f) *crossedBlock = true;
    way.push_back(at);
  }
  return way;
}

// Opens the navigation scene with its meshes read from (or, with store, written to) folder.
void UseBaked(testsupport::GameRun& run, const std::string& folder, bool store) {
  auto* navigation = run.engine->FindSubsystem<platform::NavigationSystem>();
  navigation->UseBakedMeshes(folder, store);
  // Asks for the mesh anew, so that the folder set above is used; the frame that follows carries
  // it out.
  navigation->MarkDirty();
  run.RunFor(kFrame);
}

TEST(Navigation, ABakedMeshIsReadInsteadOfBuiltAndWalksTheSame) {
  testsupport::TempDir folder;
  const char* const scene = "scenes/tests/CustomerNavigation.json";
  std::vector<Vec3> built;
  std::string name;
  {
    testsupport::GameRun run(scene);
    ASSERT_TRUE(run.started);
    UseBaked(run, folder.Path(), true);
    // The name is worked out from the floors and obstacles collected from the scene, so a changed
    // scene looks for a different file.
    name = platform::NavigationSystem::BakedName(
        platform::NavigationSystem::CollectInput(run.Scene()));
    built = WalkAcross(run);
  }
  ASSERT_TRUE(folder.Exists(name));
  {
    testsupport::GameRun run(scene);
    UseBaked(run, folder.Path(), false);
    // Compared without tolerance: the same mesh and the same steps must give identical positions.
    // This alone does not tell a mesh that was read from one that was built; the last part of the
    // test does.
    EXPECT_EQ(WalkAcross(run), built);
  }
  // A file that is no mesh, or a damaged one, is passed over: the mesh is built.
  const std::string baked = folder.Read(name);
  std::string flipped = baked;
  // Changes one byte and keeps the length, so the damage shows only in the contents.
  flipped[flipped.size() / 2] ^= 0x5a;
  for (const std::string& damaged :
       {std::string("not a mesh"), baked.substr(0, baked.size() / 2), flipped}) {
    // Written under the name the scene looks for, so that the damaged file is the one it finds.
    folder.Write(name, damaged);
    testsupport::GameRun run(scene);
    UseBaked(run, folder.Path(), false);
    EXPECT_EQ(WalkAcross(run), built) << damaged.size() << " bytes";
  }
  // The mesh of the scene without its block, filed under the name of the scene with it: read,
  // it lets the walker straight through, which a built mesh never would.
  {
    testsupport::GameRun run(scene);
    run.Find("Block")->SetActive(false);
    UseBaked(run, folder.Path(), true);
    const std::string open = platform::NavigationSystem::BakedName(
        platform::NavigationSystem::CollectInput(run.Scene()));
    // Without the block the scene has to get another name, or the file copied below would prove
    // nothing.
    ASSERT_NE(open, name);
    folder.Write(name, folder.Read(open));
  }
  {
    testsupport::GameRun run(scene);
    UseBaked(run, folder.Path(), false);
    bool crossed = false;
    WalkAcross(run, &crossed);
    EXPECT_TRUE(crossed);
  }
}

// The floor reaches 7 to either side and from -7 to 15 in z. The block, 2.1 to either side and
// from -4.2 to 12.2, leaves a gap of 2.8 at each end, which is the way round that the other tests
// count on.
TEST(Navigation, TheMeshIsBuiltFromTheFloorsAndObstaclesOfTheScene) {
  testsupport::GameRun run("scenes/tests/CustomerNavigation.json");
  ASSERT_TRUE(run.started);
  const platform::NavMeshBuildInput input = platform::NavigationSystem::CollectInput(run.Scene());
  ASSERT_EQ(input.floors.size(), 1u);
  EXPECT_NEAR(input.floors[0].halfExtents.x, 7.0f, 1e-4f);
  EXPECT_NEAR(input.floors[0].halfExtents.z, 11.0f, 1e-4f);
  EXPECT_NEAR(input.floors[0].center.z, 4.0f, 1e-4f);
  ASSERT_EQ(input.obstacles.size(), 1u);
  EXPECT_NEAR(input.obstacles[0].halfExtents.x, 2.1f, 1e-4f);
}

}  // namespace
