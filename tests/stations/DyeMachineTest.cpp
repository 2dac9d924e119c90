// The dye machine's timeline: colouring, the wait of a finished piece, throwing it away, and
// dyeing a coloured piece again.
#include <gtest/gtest.h>

#include "StationFixture.h"
#include "platform/graphics/MeshRenderer.h"

using namespace stationtest;

namespace {

platform::Material& OwnMaterialOf(GameObject& piece) {
  GameObject& variant = *piece.GetComponent<salon::Collectable>()->notColoredHair;
  return *variant.GetComponent<platform::MeshRenderer>()->GetMaterial();
}

bool SameColour(const platform::Color& a, const platform::Color& b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

}  // namespace

TEST_F(StationRun, FinishedPieceWaitsThenIsThrownAway) {
  const double handedOver = HandOverTo(A(), kInA);
  GameObject* piece = A().hair.Get();
  ASSERT_NE(piece, nullptr);
  run.RunFor(0.15);
  const auto posed = run.TimeOf("HP: Name :" + piece->Name());  // no blank before the name
  ASSERT_TRUE(posed);
  EXPECT_NEAR(*posed, handedOver + 0.1, 0.04);
  Stand(kAway);
  const double ready = RunUntilTrue([&] { return A()._printerStatus == Printer::Ready; }, 7);
  EXPECT_NEAR(ready - handedOver, 6.25, 0.04);
  EXPECT_FALSE(ZoneOf(A()).isIdle);
  EXPECT_TRUE(SameColour(OwnMaterialOf(*piece).color,
                         salon::ColorManager::Instance()->GetMaterial(A().colorIndex)->color));

  const double thrown = RunUntilTrue([&] { return A()._printerStatus == Printer::Idle; }, 21);
  EXPECT_NEAR(thrown - handedOver, 26.25, 0.05);
  EXPECT_TRUE(A().hair);  // the piece goes half a second later
  run.RunFor(0.55);
  EXPECT_FALSE(A().hair);
  // The machine takes the next piece at once.
  GivePiece(Carry::hairNoColor);
  Stand(kInA);
  run.RunFor(0.1);
  EXPECT_TRUE(ZoneOf(A()).playerTriggered);
}

TEST_F(StationRun, PieceTakenJustBeforeTheEndIsKept) {
  const double handedOver = HandOverTo(A(), kInA);
  GameObject* piece = A().hair.Get();
  Stand(kAway);
  run.RunUntil(handedOver + 26.0);
  ASSERT_EQ(A()._printerStatus, Printer::Ready);
  Stand(kInA);
  run.RunFor(0.1);
  EXPECT_EQ(Player().hair.Get(), piece);
  platform::Image& countdown = *A()._canvasPainter->destroyFill;
  EXPECT_GT(countdown.fillAmount, 0.0f);
  run.RunFor(0.2);
  EXPECT_FLOAT_EQ(countdown.fillAmount, 0);
  Stand(kAway);
  run.RunFor(1.0);
  EXPECT_EQ(Player().hair.Get(), piece);
  EXPECT_EQ(Player().CollectStatus(), Carry::hairWithColor);
}

TEST_F(StationRun, ColouredPieceIsDyedAgainInAnotherColour) {
  salon::ColorManager& palette = *salon::ColorManager::Instance();
  const platform::Color from = palette.GetMaterial(A().colorIndex)->color;
  const platform::Color to = palette.GetMaterial(B().colorIndex)->color;
  const platform::Material& undyed = *run.engine->Assets().Find<platform::Material>("HairUndyed");
  const platform::Color undyedBefore = undyed.color;
  GameObject& piece = GivePiece(Carry::hairWithColor, A().colorIndex);
  OwnMaterialOf(piece).color = from;
  Stand(kInB);
  const double handedOver =
      RunUntilTrue([&] { return B()._printerStatus == Printer::Painting; }, 3);
  run.RunUntil(handedOver + 1.25 + 2.5);  // halfway through the colour change
  const platform::Color mid = OwnMaterialOf(piece).color;
  EXPECT_FALSE(SameColour(mid, from));
  EXPECT_FALSE(SameColour(mid, to));
  EXPECT_EQ(piece.GetComponent<salon::Collectable>()->_hair->colorIndex, B().colorIndex);
  RunUntilTrue([&] { return Player().CollectStatus() == Carry::hairWithColor; }, 4);
  EXPECT_TRUE(SameColour(OwnMaterialOf(piece).color, to));
  // The piece wears its new colour's pattern too, so it reads without its hue.
  EXPECT_EQ(OwnMaterialOf(piece).pattern, palette.GetMaterial(B().colorIndex)->pattern);
  // Only the piece's own material changed; the shared hair material is as it was.
  EXPECT_TRUE(SameColour(undyed.color, undyedBefore));
  EXPECT_EQ(undyed.pattern, platform::Material::Pattern::None);
}
