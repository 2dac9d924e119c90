// The conveyor line: the spawner's rhythm and spawn positions, the ride to the bin and the
// fall into it, and the belt's scrolling texture.
#include <gtest/gtest.h>

#include <map>

#include "PlayerFixture.h"
#include "economy/Money.h"
#include "platform/base/Time.h"
#include "platform/graphics/Material.h"
#include "platform/physics/Collider.h"
#include "player/BeltMover.h"
#include "player/CollectableSpawner.h"

using testsupport::GameRun;
using namespace playertest;

namespace {

// One piece as it stood after the frame in which it was first seen; frame and time are read once
// that frame has finished.
struct Spawned {
  uint64_t frame;
  double time;
  Vec3 position;
};

// Runs the line until t, noting each new piece in the frame it appears.
std::vector<Spawned> WatchSpawns(GameRun& run, double until) {
  std::vector<Spawned> spawned;
  std::map<uint64_t, bool> known;
  for (salon::Collectable* piece : run.Scene().FindObjectsOfType<salon::Collectable>())
    known[piece->InstanceId()] = true;
  while (platform::Time::NowPrecise() + 1e-9 < until) {
    run.RunFor(1.0 / 60);
    for (salon::Collectable* piece : run.Scene().FindObjectsOfType<salon::Collectable>()) {
      // Indexing the map adds an unseen id as false, which is what marks the piece as new.
      if (known[piece->InstanceId()]) continue;
      known[piece->InstanceId()] = true;
      spawned.push_back(
          {platform::Time::FrameCount(), platform::Time::NowPrecise(), piece->Owner().Position()});
    }
  }
  return spawned;
}

// Records when OnLevelStart fires. Attach has to come before the run reaches that moment, and the
// handler keeps a pointer to this object, so the watch must stay in place while the event can
// still fire. Until then time is -1.
struct LevelStartWatch {
  uint64_t frame = 0;
  double time = -1;
  void Attach() {
    salon::UIManager::Instance()->OnLevelStart.Add([this] {
      frame = platform::Time::FrameCount();
      time = platform::Time::NowPrecise();
    });
  }
};

}  // namespace

// With the start at about 0.3, pieces are due at 0.3, 4.3, 8.3, 12.3 and 16.3; the next would come
// at 20.3, so stopping at 17.5 gives five. The first has already fallen into the bin by then,
// which is why spawns are noted as they happen.
TEST(Conveyor, SpawnsAtTheLevelStartAndEveryFourSecondsAcrossItsWidth) {
  GameRun run(kLine, kStartAtTenth);
  LevelStartWatch start;
  start.Attach();
  const auto* spawner = salon::CollectableSpawner::Instance();
  const platform::Bounds area = spawner->_collider->WorldBounds();
  const float spawnerZ = spawner->Owner().Position().z;
  const auto spawned = WatchSpawns(run, 17.5);

  ASSERT_EQ(spawned.size(), 5u);
  EXPECT_EQ(spawned[0].frame, start.frame);
  for (size_t i = 0; i < spawned.size(); ++i) {
    // Each spawn is measured against the level start and not against the previous spawn, so a
    // small delay per interval would add up and break the one-frame tolerance.
    EXPECT_NEAR(spawned[i].time, start.time + 4.0 * static_cast<double>(i), 1.0 / 60 + 1e-6);
    EXPECT_EQ(spawned[i].position.y, 1.0f);
    // Seen after the frame's tweens: the ride has begun.
    EXPECT_NEAR(spawned[i].position.z, spawnerZ, 0.02f);
    EXPECT_GE(spawned[i].position.x, area.min.x);
    EXPECT_LE(spawned[i].position.x, area.max.x);
  }
  EXPECT_FLOAT_EQ(spawner->moveDuration, 15.0f);
}

TEST(Conveyor, SpawnsNothingWhenSwitchedOffAndStopsAtTheLevelEnd) {
  {
    GameRun run(kLine, kStartAtTenth);
    salon::CollectableSpawner::Instance()->isActive = false;
    EXPECT_TRUE(WatchSpawns(run, 5).empty());
  }
  GameRun run(kLine, kStartAtTenth);
  run.RunUntil(5.0);  // pieces at 0.3 and 4.3
  salon::UIManager::Instance()->LevelEnd();
  // The next piece would be due at 8.3, so watching until 10.0 covers a spawn that must not come.
  // The two pieces already on the belt stay there.
  const auto later = WatchSpawns(run, 10.0);
  EXPECT_EQ(run.Scene().FindObjectsOfType<salon::Collectable>().size(), 2u);
  EXPECT_TRUE(later.empty());
}

// Follows one piece through both stages: a linear ride of 15 s that ends one unit before the bin's
// z, then a fall of 0.5 s to one unit past it at y -5.
TEST(Conveyor, APieceRidesFifteenSecondsThenFallsIntoTheBin) {
  GameRun run(kLine, kStartAtTenth);
  LevelStartWatch start;
  start.Attach();
  run.RunUntil(0.35);
  auto pieces = run.Scene().FindObjectsOfType<salon::Collectable>();
  ASSERT_EQ(pieces.size(), 1u);
  GameObject& piece = pieces[0]->Owner();
  const Vec3 spawnedAt = piece.Position();
  salon::TrashController& bin = *salon::TrashController::Instance();
  const float binZ = bin.Owner().Position().z;
  auto* recorder = run.Scene().Create("Recorder")->AddComponent<Recorder>();
  // The piece is destroyed on landing, so its final position can only be read from the recorder's
  // last note.
  recorder->watched = &piece;

  // Halfway: only z has changed, linearly.
  run.RunUntil(start.time + 7.5);
  EXPECT_NEAR(piece.Position().z, spawnedAt.z + (binZ + 1 - spawnedAt.z) * 0.5f, 0.1f);
  EXPECT_EQ(piece.Position().x, spawnedAt.x);
  EXPECT_EQ(piece.Position().y, spawnedAt.y);

  while (CollectableOf(piece).isMoving) run.RunFor(1.0 / 60);
  EXPECT_NEAR(platform::Time::NowPrecise(), start.time + 15.0, 1.0 / 60 + 1e-6);
  EXPECT_FLOAT_EQ(piece.Position().z, binZ + 1);
  // The end of the ride alone leaves the bin still; the shake belongs to the landing half a second
  // later.
  EXPECT_EQ(LiveTweensOn(run, *bin.model), 0);

  // The extra 0.05 s is three frames of slack for the landing, short enough that the shake is
  // still running when it is counted.
  run.RunUntil(start.time + 15.5 + 0.05);
  EXPECT_FALSE(recorder->watched);  // destroyed where it landed
  EXPECT_GE(recorder->last.x, -2.0f);
  EXPECT_LE(recorder->last.x, 2.0f);
  EXPECT_FLOAT_EQ(recorder->last.y, -5.0f);
  EXPECT_FLOAT_EQ(recorder->last.z, binZ - 1);
  EXPECT_EQ(LiveTweensOn(run, *bin.model), 1);  // the arrival shakes the bin
}

TEST(Conveyor, FallsLandAcrossTheBinWhateverTheirLane) {
  // Many rides with different seeds: each fall lands within x -2..2.
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    GameRun run(kLine, kStartAtTenth, seed);
    run.RunUntil(0.35);
    GameObject* piece = &run.Scene().FindObjectsOfType<salon::Collectable>()[0]->Owner();
    // Only x is changed, since the ride drives z. If the landing were counted from the lane, a
    // draw of -2 would end at x -3.5 and fail the range below.
    piece->SetPosition(Vec3(-1.5f, 1, piece->Position().z));  // the belt's far edge
    auto* recorder = run.Scene().Create("Recorder")->AddComponent<Recorder>();
    recorder->watched = piece;
    run.RunUntil(16.0);
    ASSERT_FALSE(recorder->watched);
    EXPECT_GE(recorder->last.x, -2.0f);
    EXPECT_LE(recorder->last.x, 2.0f);
  }
}

TEST(Conveyor, APiecePickedOnTheLastFrameOfItsRideStaysInTheHands) {
  GameRun run(kLine, kStartAtTenth);
  LevelStartWatch start;
  start.Attach();
  run.RunUntil(0.35);
  GameObject& piece = run.Scene().FindObjectsOfType<salon::Collectable>()[0]->Owner();
  // The piece is still inside the bin's zone, which would take it from the hands at once;
  // only the ride matters here.
  salon::TrashController& bin = *salon::TrashController::Instance();
  bin.SetEnabled(false);
  // Run up to the frame whose tweens would end the ride; its physics step comes first.
  while (platform::Time::NowPrecise() + 1.0 / 60 + 1e-6 < start.time + 15.0) run.RunFor(1.0 / 60);
  // Calling the handler directly stands in for a contact in the physics step of the coming frame,
  // so the pickup is handled before the tweens that would finish the ride.
  Player().OnTriggerEnter(*piece.GetComponentInChildren<platform::Collider>());
  run.RunFor(1.0 / 60);
  EXPECT_EQ(Player().hair.Get(), &piece);
  // A second outlasts the half-second fall, so one that had wrongly begun would have played out
  // before the checks.
  run.RunFor(1.0);
  EXPECT_EQ(piece.Parent(), Player().carryPosition.Get());
  EXPECT_FALSE(CollectableOf(piece).isMoving);
  EXPECT_EQ(LiveTweensOn(run, *bin.model), 0);
}

TEST(Conveyor, TheBeltScrollsFromTheClockOnceTheLevelStarts) {
  GameRun run(kLine, kStartAtTenth);
  LevelStartWatch start;
  start.Attach();
  auto* belt = run.Scene().FindFirstObjectOfType<salon::BeltMover>();
  ASSERT_NE(belt, nullptr);
  platform::Material* material = belt->_material.Get();
  ASSERT_NE(material, nullptr);
  run.RunUntil(0.25);
  EXPECT_EQ(material->textureOffset, platform::Vec2(0, 0));

  float lastSpeed = 0;
  // start.time is still -1 on entry, which puts the limit at 1.95; the level start then sets it to
  // about 0.3 and the limit moves to about 3.25. The loop stops just short of the three-second
  // ramp's end, so the speed must still be below its full value.
  while (platform::Time::NowPrecise() < start.time + 3.0 - 0.05) {
    run.RunFor(1.0 / 60);
    EXPECT_GE(belt->currentSpeed, lastSpeed);
    lastSpeed = belt->currentSpeed;
    EXPECT_FLOAT_EQ(material->textureOffset.y, platform::Time::SinceStartup() * belt->currentSpeed);
  }
  EXPECT_LT(belt->currentSpeed, belt->speed);
  // After the ramp: the offset is the clock times the speed, not a sum of slower steps.
  run.RunUntil(10.0);
  // Exact equality: the ramp has to finish on the full speed itself and not merely close to it. At
  // 10.0 the offset is ten times that speed, although the belt has moved only since 0.3.
  EXPECT_EQ(belt->currentSpeed, belt->speed);
  EXPECT_FLOAT_EQ(material->textureOffset.y, platform::Time::SinceStartup() * belt->speed);
  EXPECT_EQ(material->textureOffset.x, 0.0f);
}

// No press is scripted, so the bill is put on the ride by calling MoveMe. After 7.5 of the 15
// seconds it should be midway between z 6 and the ride's end at binZ + 1, with x untouched.
TEST(Conveyor, SendsMoneyOnTheSameRideToTheBin) {
  GameRun run(kLine);
  run.RunFor(0.1);
  salon::CollectableSpawner& spawner = *salon::CollectableSpawner::Instance();
  GameObject* bill =
      run.Scene().Instantiate(*Template(run, "Money"), Vec3(1, 0.5f, 6), platform::Identity());
  salon::Money& money = *bill->GetComponent<salon::Money>();
  spawner.MoveMe(money);
  EXPECT_EQ(money.target.Get(), spawner.moveTarget.Get());
  EXPECT_EQ(spawner.moveTarget.Get(), &salon::TrashController::Instance()->Owner());
  const float binZ = spawner.moveTarget->Position().z;
  const double t0 = platform::Time::NowPrecise();
  run.RunUntil(t0 + 7.5);
  EXPECT_NEAR(bill->Position().z, 6 + (binZ + 1 - 6) * 0.5f, 0.1f);
  EXPECT_EQ(bill->Position().x, 1.0f);
}
