// The trash bin takes whatever the player carries, shakes once for every arrival, and the
// drop control holds the level's start lock a moment past the release.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/scene/Tween.h"
#include "player/DropDelayer.h"

using testsupport::GameRun;
using namespace playertest;
using Status = salon::PlayerController::Status;

namespace {

// Into the bin's zone, and back out of it.
void WalkIntoBin(salon::PlayerController& player) {
  // The zone is entered by setting the position directly, two units along z from the bin, so
  // nothing happens until frames are run and the bin notices the player.
  player.Owner().SetPosition(salon::TrashController::Instance()->Owner().Position() +
                             Vec3(0, 0, 2));
}
void WalkAway(salon::PlayerController& player) {
  player.Owner().SetPosition(Vec3(4, 0, 3));
}

// The parameter is the second argument of Carry. Both kinds of piece must go through the same
// steps with the same timing.
class ThrowAway : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(ThrowAway, TakesAnyCarriedPieceAndShakesWhenItLands) {
  const bool colored = GetParam();
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  salon::TrashController& bin = *salon::TrashController::Instance();
  GameObject* piece = NewPiece(run, Vec3(5, 1, 5));
  player.Carry(*piece, colored);
  // The carried piece must reach scale 2 first, or the later check that it is back at scale 1
  // would prove nothing.
  run.RunFor(0.3);
  ASSERT_EQ(piece->LocalScale(), Vec3(2, 2, 2));

  WalkIntoBin(player);
  // Long enough for the hand to be emptied, too short for the piece to land. The shake and the
  // sound must therefore still be absent here.
  run.RunFor(0.05);
  EXPECT_EQ(player.CollectStatus(), Status::collecting);
  EXPECT_EQ(player.hair.Get(), nullptr);
  EXPECT_EQ(piece->Parent(), nullptr);
  EXPECT_EQ(LiveTweensOn(run, *bin.model), 0);
  EXPECT_FALSE(run.SoundRequested("Trash"));
  // The piece is gone once it lands, so its final position can't be read from it afterwards. The
  // recorder keeps the last one in a field of its own.
  auto* recorder = run.Scene().Create("Recorder")->AddComponent<Recorder>();
  recorder->watched = piece;

  // At 0.45 s after entering, the piece still exists and has shrunk to scale 1. At 0.75 s it has
  // landed, while the shake it set off is still running.
  run.RunFor(0.4);
  EXPECT_EQ(piece->LocalScale(), Vec3(1, 1, 1));
  run.RunFor(0.3);
  EXPECT_FALSE(recorder->watched);
  EXPECT_FLOAT_EQ(glm::distance(recorder->last, bin.trashTarget->Position()), 0.0f);
  EXPECT_EQ(LiveTweensOn(run, *bin.model), 1);
  EXPECT_TRUE(run.SoundRequested("Trash"));  // when it lands
  EXPECT_GE(run.Count("Trash: Stay Player"), 1);
}

INSTANTIATE_TEST_SUITE_P(Player, ThrowAway, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Coloured" : "Uncoloured"; });

TEST(TrashBin, EmptyHandsOnlyLogAndANewPieceCanBeTakenMidFlight) {
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  WalkIntoBin(player);
  run.RunFor(0.1);
  EXPECT_GE(run.Count("Trash: Stay Player"), 1);
  EXPECT_EQ(player.CollectStatus(), Status::collecting);
  // Leaving is needed for the exit log, and it makes the next entry a fresh one.
  WalkAway(player);
  run.RunFor(0.1);
  EXPECT_GE(run.Count("Trash: Exit"), 1);

  GameObject* thrown = NewPiece(run, Vec3(5, 1, 5));
  player.Carry(*thrown, false);
  WalkIntoBin(player);
  run.RunFor(0.05);
  ASSERT_EQ(thrown->Parent(), nullptr);
  WalkAway(player);
  // The new piece appears while the thrown one is still in flight. The player must pick up the new
  // one, and the thrown one must not return to the carry position.
  GameObject* next = NewPiece(run, InReach());
  run.RunFor(0.1);
  EXPECT_EQ(player.hair.Get(), next);
  EXPECT_NE(thrown->Parent(), player.carryPosition.Get());
}

TEST(TrashBin, EachShakeStartsFromTheRestOfTheLast) {
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::TrashController& bin = *salon::TrashController::Instance();
  GameObject& model = *bin.model;
  for (int arrival = 0; arrival < 3; ++arrival) {
    bin.Shake();
    // Checked before a frame runs. Whatever the previous shake left behind must be undone as the
    // new one begins, otherwise the model would drift a little with each arrival. The single live
    // tween shows that shakes do not stack.
    EXPECT_TRUE(AtRest(model));
    EXPECT_EQ(LiveTweensOn(run, model), 1);
    run.RunFor(0.3);
  }
  run.RunFor(1.0);
  EXPECT_TRUE(AtRest(model));
  EXPECT_EQ(LiveTweensOn(run, model), 0);
}

TEST(DropDelayer, HoldsTheStartLockUntilJustAfterTheRelease) {
  GameRun run(kYard);
  run.RunFor(0.3);  // past the level frame's own release of the lock
  salon::UIManager& ui = *salon::UIManager::Instance();
  auto* control = run.Scene().Create("Control")->AddComponent<salon::DropDelayer>();
  control->OnPoint();
  EXPECT_TRUE(ui.gameStartLock);
  EXPECT_TRUE(control->isPointing);
  run.RunFor(0.5);
  control->OutPoint();
  EXPECT_FALSE(control->isPointing);
  EXPECT_TRUE(ui.gameStartLock);
  // The first log comes at once, with the lock still held. The second comes a frame later,
  // together with the unlocking.
  ASSERT_TRUE(run.TimeOf("OutPoint 1"));
  EXPECT_FALSE(run.TimeOf("OutPoint 2"));
  run.RunFor(1.0 / 60);
  EXPECT_TRUE(run.TimeOf("OutPoint 2"));
  EXPECT_FALSE(ui.gameStartLock);
}
