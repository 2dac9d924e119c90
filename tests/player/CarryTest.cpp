// Carrying: which contacts pick a piece up, the pose the piece is eased into, and the
// hand-over operations the stations use.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/SceneMarkers.h"
#include "economy/Money.h"
#include "platform/base/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Tween.h"

using testsupport::GameRun;
using namespace playertest;
using Status = salon::PlayerController::Status;

namespace {

struct PickupCase {
  const char* name;
  bool handsFull;
  bool alreadyCollected;
  bool picked;
};

class Pickup : public ::testing::TestWithParam<PickupCase> {};

}  // namespace

TEST_P(Pickup, TakesOnlyAFreshPieceIntoEmptyHands) {
  const PickupCase& c = GetParam();
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  GameObject* held = nullptr;
  if (c.handsFull) {
    held = NewPiece(run, Vec3(5, 1, 5));
    player.Carry(*held, false);
  }
  GameObject* piece = NewPiece(run, Vec3(0, 1, 3));
  CollectableOf(*piece).isCollected = c.alreadyCollected;
  run.RunFor(0.1);
  piece->SetPosition(InReach());
  run.RunFor(0.1);

  EXPECT_EQ(player.hair.Get() == piece, c.picked);
  EXPECT_EQ(piece->Parent() == player.carryPosition.Get(), c.picked);
  EXPECT_EQ(CollectableOf(*piece).isCollected, c.picked || c.alreadyCollected);
  if (held) {
    EXPECT_EQ(player.hair.Get(), held);
  }
  EXPECT_EQ(player.CollectStatus(), c.picked || held ? Status::hairNoColor : Status::collecting);
}

INSTANTIATE_TEST_SUITE_P(Player, Pickup,
                         ::testing::Values(PickupCase{"EmptyHandsFreshPiece", false, false, true},
                                           PickupCase{"HandsFull", true, false, false},
                                           PickupCase{"AlreadyCollected", false, true, false},
                                           PickupCase{"FullAndCollected", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerCarry, PicksUpOnlyWhenAPieceEnters) {
  // A piece touched while the hands were full is not taken when they empty; leaving and
  // coming back is a new contact.
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  GameObject* held = NewPiece(run, Vec3(5, 1, 5));
  player.Carry(*held, true);
  GameObject* waiting = NewPiece(run, InReach());
  run.RunFor(0.1);
  ASSERT_EQ(player.GiveHair(), held);
  run.RunFor(0.2);
  EXPECT_EQ(player.CollectStatus(), Status::collecting);
  EXPECT_FALSE(CollectableOf(*waiting).isCollected);

  waiting->SetPosition(Vec3(0, 1, 4));
  run.RunFor(0.1);
  waiting->SetPosition(InReach());
  run.RunFor(0.1);
  EXPECT_EQ(player.hair.Get(), waiting);
}

TEST(PlayerCarry, EasesThePieceIntoItsPoseAfterTheRideEnds) {
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  GameObject* piece = NewPiece(run, Vec3(0, 1, 3));
  GameObject* bin = &salon::TrashController::Instance()->Owner();
  // Riding toward the bin and spinning, as on the conveyor.
  CollectableOf(*piece).MoveTo(*bin, 15);
  run.RunFor(0.5);
  salon::Hair& model = *CollectableOf(*piece)._hair;
  ASSERT_TRUE(model.isMoving);
  ASSERT_FALSE(AtRest(model.Owner()));

  // The ride owns the piece's z, so the player steps up to it.
  player.Owner().SetPosition(piece->Position() - Vec3(0, 1, 0.4f));
  // Frames without a physics step happen (60 frames, 50 steps a second).
  Vec3 before = piece->Position();
  for (int frame = 0; frame < 3 && player.hair.Get() != piece; ++frame) {
    before = piece->Position();
    run.RunFor(1.0 / 60);
  }
  ASSERT_EQ(player.hair.Get(), piece);
  // Taken this frame, before the ride's step: the spin has stopped and snapped back, and the
  // piece still hangs where it was, at its own size.
  EXPECT_FALSE(model.isMoving);
  EXPECT_TRUE(AtRest(model.Owner()));
  EXPECT_LT(glm::distance(piece->Position(), before), 1e-4f);
  EXPECT_LT(glm::distance(piece->LossyScale(), Vec3(1, 1, 1)), 1e-5f);

  run.RunFor(0.3);
  EXPECT_EQ(piece->LocalPosition(), Vec3(0, -2, 0));
  EXPECT_EQ(piece->LocalScale(), Vec3(2, 2, 2));
  EXPECT_TRUE(AtRest(*piece));
  run.RunFor(16);
  EXPECT_EQ(player.hair.Get(), piece);  // never fell into the bin
}

TEST(PlayerCarry, HandOverOperationsKeepStateAndHandsTogether) {
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  EXPECT_EQ(player.GiveHair(), nullptr);
  EXPECT_EQ(player.CollectStatus(), Status::collecting);
  EXPECT_EQ(player.GetColorIndex(), -1);

  struct Case {
    bool colored;
    int32_t dye;  // -1: leave the piece as made
    Status status;
    int32_t colorIndex;
  };
  for (const Case& c :
       {Case{false, -1, Status::hairNoColor, 0}, Case{true, 3, Status::hairWithColor, 3}}) {
    GameObject* piece = NewPiece(run, Vec3(4, 1, 4));
    if (c.dye >= 0) CollectableOf(*piece)._hair->colorIndex = c.dye;
    player.Carry(*piece, c.colored);
    EXPECT_EQ(player.CollectStatus(), c.status);
    EXPECT_EQ(player.GetColorIndex(), c.colorIndex);
    EXPECT_EQ(piece->Parent(), player.carryPosition.Get());
    EXPECT_EQ(player.GiveHair(), piece);
    EXPECT_EQ(player.CollectStatus(), Status::collecting);
    EXPECT_EQ(player.hair.Get(), nullptr);
    EXPECT_EQ(piece->Parent(), player.carryPosition.Get());  // the receiver moves it
  }

  // Something that is not a hair piece has no colour.
  GameObject* box = run.Scene().Create("Box");
  player.Carry(*box, true);
  EXPECT_EQ(player.GetColorIndex(), -1);
}

TEST(PlayerCarry, IgnoresContactsThatAreNotPieces) {
  GameRun run(kYard);
  run.RunFor(0.1);
  // A top-level collider, and a child collider whose parent is neither a piece nor money.
  GameObject* loose = run.Scene().Create("Loose");
  loose->AddComponent<platform::SphereCollider>()->isTrigger = true;
  GameObject* holder = run.Scene().Create("Holder");
  GameObject* child = run.Scene().Create("Zone", holder);
  child->AddComponent<platform::SphereCollider>()->isTrigger = true;
  loose->SetPosition(InReach());
  child->SetPosition(InReach());
  run.RunFor(0.1);
  EXPECT_EQ(Player().CollectStatus(), Status::collecting);
  EXPECT_EQ(Player().hair.Get(), nullptr);
}

TEST(PlayerCarry, CollectsMoneyWhateverItCarries) {
  GameRun run(kYard);
  run.RunFor(0.1);
  salon::PlayerController& player = Player();
  for (const bool handsFull : {false, true}) {
    GameObject* held = handsFull ? NewPiece(run, Vec3(5, 1, 5)) : nullptr;
    if (held) player.Carry(*held, false);
    GameObject* bill =
        run.Scene().Instantiate(*Template(run, "Money"), InReach(), platform::Identity());
    run.RunFor(0.1);
    EXPECT_TRUE(bill->GetComponent<salon::Money>()->isColledted);
    EXPECT_EQ(player.hair.Get(), held);
    EXPECT_EQ(bill->Parent(), nullptr);  // money is never carried
    player.GiveHair();
  }
}
