// The station zone: what arms it, how standing still fills the bar, and the hand-overs in
// both directions at dye machines and tables.
#include <gtest/gtest.h>

#include "StationFixture.h"
#include "customers/TableController.h"

using namespace stationtest;
using Table = salon::TableController::Status;

namespace {

enum class Piece { None, Uncoloured, MachineColour, OtherColour };

struct ArmCase {
  const char* name;
  Piece piece;
  bool atTable;
  Table tableStatus;
  bool armed;
};

class ZoneArming : public StationRun, public ::testing::WithParamInterface<ArmCase> {};

}  // namespace

TEST_P(ZoneArming, AcceptsOnlyWhatTheStationCanTake) {
  const ArmCase& c = GetParam();
  const int32_t own = A().colorIndex, other = B().colorIndex;
  ASSERT_NE(own, other);
  if (c.piece == Piece::Uncoloured) GivePiece(Carry::hairNoColor);
  if (c.piece == Piece::MachineColour) GivePiece(Carry::hairWithColor, own);
  if (c.piece == Piece::OtherColour) GivePiece(Carry::hairWithColor, other);
  DetectPlayer& zone = c.atTable ? TableZone() : ZoneOf(A());
  if (c.atTable) {
    auto* table = run.Scene().FindByPath("TableStand")->GetComponent<salon::TableController>();
    zone.tableController = table;
    table->_status = c.tableStatus;
  }
  Stand(c.atTable ? kInTable : kInA);
  run.RunFor(0.2);
  EXPECT_EQ(zone.playerTriggered, c.armed);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, ZoneArming,
    ::testing::Values(ArmCase{"MachineEmptyHands", Piece::None, false, Table::Idle, false},
                      ArmCase{"MachineUncoloured", Piece::Uncoloured, false, Table::Idle, true},
                      ArmCase{"MachineOtherColour", Piece::OtherColour, false, Table::Idle, true},
                      ArmCase{"MachineSameColour", Piece::MachineColour, false, Table::Idle, false},
                      ArmCase{"TableUncoloured", Piece::Uncoloured, true, Table::WaitingHair,
                              false},
                      ArmCase{"TableColoured", Piece::OtherColour, true, Table::WaitingHair, true},
                      ArmCase{"TableNotWaiting", Piece::OtherColour, true, Table::Busy, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationRun, WalkingThroughNeverHandsOver) {
  GivePiece(Carry::hairNoColor);
  Stand(Vec3(-3, 0, 5.6f));
  Steer(1, 0);  // 5 units a second, across machine A's zone and out before B's
  run.RunFor(1.1);
  Steer(0, 0);
  run.RunFor(2.5);
  EXPECT_FALSE(run.TimeOf("DP: Fill Get Hair"));
  EXPECT_EQ(A()._printerStatus, Printer::Idle);
  EXPECT_EQ(Player().CollectStatus(), Carry::hairNoColor);
  EXPECT_FLOAT_EQ(ZoneOf(A()).fillBar->fillAmount, 0);
}

TEST_F(StationRun, MovingRestartsTheWaitFromZero) {
  GivePiece(Carry::hairNoColor);
  Stand(kInA);
  run.RunFor(1.9);
  EXPECT_EQ(A()._printerStatus, Printer::Idle);
  const float filled = ZoneOf(A()).fillBar->fillAmount;
  Steer(1, 0);
  run.RunFor(0.1);  // a short step, still inside the zone
  Steer(0, 0);
  run.RunFor(1.0 / 60.0);
  const double stopped = platform::Time::NowPrecise();
  EXPECT_LT(ZoneOf(A()).fillBar->fillAmount, filled);
  const double handedOver =
      RunUntilTrue([&] { return A()._printerStatus == Printer::Painting; }, 3);
  EXPECT_NEAR(handedOver - stopped, 2.0, 0.06);
}

TEST_F(StationRun, BarDrainsInAQuarterSecondAfterTheHandOver) {
  HandOverTo(A(), kInA);
  platform::Image& bar = *ZoneOf(A()).fillBar;
  EXPECT_GT(bar.fillAmount, 0.8f);  // full, one frame into draining
  EXPECT_TRUE(ZoneOf(A()).isIdle);
  run.RunFor(0.12);
  EXPECT_GT(bar.fillAmount, 0.0f);
  EXPECT_LT(bar.fillAmount, 0.9f);
  run.RunFor(0.15);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0);
}

TEST_F(StationRun, FinishedPieceGoesToAnEmptyHandedPlayerWhileWalking) {
  GameObject* piece = nullptr;
  HandOverTo(A(), kInA);
  piece = A().hair.Get();
  Stand(kAway);
  RunUntilTrue([&] { return A()._printerStatus == Printer::Ready; }, 7);
  Stand(Vec3(-3, 0, 5.6f));
  Steer(1, 0);
  run.RunFor(0.3);  // just into the zone, still walking
  EXPECT_EQ(Player().CollectStatus(), Carry::hairWithColor);
  EXPECT_EQ(Player().hair.Get(), piece);
  EXPECT_EQ(A()._printerStatus, Printer::Idle);
  EXPECT_FALSE(ZoneOf(A()).playerTriggered);
}

TEST_F(StationRun, TableZoneArmsOnceTheTableWaitsWithoutReentering) {
  auto* table = run.Scene().FindByPath("TableStand")->GetComponent<salon::TableController>();
  TableZone().tableController = table;
  table->_status = Table::Busy;
  GivePiece(Carry::hairWithColor, A().colorIndex);
  Stand(kInTable);
  run.RunFor(0.5);
  EXPECT_FALSE(TableZone().playerTriggered);
  table->_status = Table::WaitingHair;
  run.RunFor(0.05);
  EXPECT_TRUE(TableZone().playerTriggered);
}

// The piece can leave the hands while the bar fills (the trash bin takes it); the station
// then must stay open rather than be locked for the rest of the day.
struct LostCase {
  const char* name;
  bool atTable;
};

class LostPiece : public StationRun, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostPiece, StationStaysOpenWhenTheHandsAreEmptyAtTheEnd) {
  const bool atTable = GetParam().atTable;
  auto* table = run.Scene().FindByPath("TableStand")->GetComponent<salon::TableController>();
  if (atTable) {
    TableZone().tableController = table;
    table->_status = Table::WaitingHair;
  }
  DetectPlayer& zone = atTable ? TableZone() : ZoneOf(A());
  GivePiece(atTable ? Carry::hairWithColor : Carry::hairNoColor, B().colorIndex);
  Stand(atTable ? kInTable : kInA);
  run.RunFor(1.0);
  ASSERT_TRUE(zone.playerTriggered);
  run.Scene().Destroy(*Player().GiveHair());
  run.RunFor(1.5);
  EXPECT_FALSE(zone.isIdle);
  EXPECT_EQ(A()._printerStatus, Printer::Idle);
  // A new piece is taken as usual.
  GivePiece(atTable ? Carry::hairWithColor : Carry::hairNoColor, B().colorIndex);
  run.RunFor(2.3);
  EXPECT_EQ(Player().CollectStatus(), Carry::collecting);
  if (!atTable) {
    EXPECT_EQ(A()._printerStatus, Printer::Painting);
  }
}

INSTANTIATE_TEST_SUITE_P(Stations, LostPiece,
                         ::testing::Values(LostCase{"Machine", false}, LostCase{"Table", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole trip through two machines, driven only by scripted input.
TEST(StationTrip, PieceIsDyedHandedBackAndDyedAgainElsewhere) {
  testsupport::GameRun run(kScene,
                           "0.5 tap 540 1200\n"
                           "1.0 joystick 0 1\n"  // up the floor, over the piece, into A's zone
                           "2.1 joystick 0 0\n"
                           "11.0 joystick 1 0\n"  // across to B's zone
                           "12.0 joystick 0 0\n");
  ASSERT_TRUE(run.started);
  run.RunUntil(11.0);
  const auto taken = run.TimeOf("DP: Fill Get Hair");
  const auto green = run.TimeOf("Background Green");
  ASSERT_TRUE(taken && green);
  // Stopped at 2.1 s: the bar is full 2 s later; the spray starts 1.25 s after the hand-over
  // and turns the background 5.3 s after that.
  EXPECT_NEAR(*taken, 4.1, 0.06);
  EXPECT_NEAR(*green - *taken, 1.25 + 5.3, 0.06);
  auto& player = *salon::PlayerController::Instance();
  auto& a = *run.Find("DyeMachineA")->GetComponent<HairPainter>();
  auto& b = *run.Find("DyeMachineB")->GetComponent<HairPainter>();
  ASSERT_TRUE(player.hair);
  const auto& hair = *player.hair->GetComponent<salon::Collectable>()->_hair;
  EXPECT_EQ(player.collectStatus, Carry::hairWithColor);
  EXPECT_EQ(hair.colorIndex, a.colorIndex);

  run.RunUntil(22.0);
  ASSERT_TRUE(player.hair);
  EXPECT_EQ(player.collectStatus, Carry::hairWithColor);
  EXPECT_NE(a.colorIndex, b.colorIndex);
  EXPECT_EQ(player.hair->GetComponent<salon::Collectable>()->_hair->colorIndex, b.colorIndex);
}

// Only the player's own colliders are the player: the piece it picks up inside a zone rises
// into its hands through the zone's edge, and that must not restart the fill.
TEST_F(StationRun, APiecePickedUpInsideTheZoneDoesNotRestartTheFill) {
  Stand(kInA);
  run.RunFor(0.1);
  GameObject& piece = *run.Find("Piece");
  piece.SetPosition(kInA + Vec3(0, 1, 0));
  const double picked =
      RunUntilTrue([&] { return Player().CollectStatus() == Carry::hairNoColor; }, 1);
  const double handedOver =
      RunUntilTrue([&] { return A()._printerStatus == Printer::Painting; }, 4);
  EXPECT_EQ(A()._printerStatus, Printer::Painting);
  EXPECT_NEAR(handedOver - picked, 2.0, 0.1);
}
