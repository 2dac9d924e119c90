// Wish bubbles on a real day played by the bot: each keeps one readable size on screen,
// stays beside its customer's head without covering the head of anyone seated or in line
// (a customer walking past may pass under one), keeps clear of the HUD's top band, never
// covers another bubble, in the queue or at the tables, and seldom jumps to a new place.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "../support/GameRun.h"
#include "bot/AutoplaySystem.h"
#include "core/UIManager.h"
#include "customers/WishBubbleLayout.h"
#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/RectTransform.h"

using testsupport::GameRun;

namespace {

struct Shown {
  const salon::WishBubbleLayout* layout;
  platform::Vec2 centre;
  float width;
};

}  // namespace

struct DayCase {
  const char* level;
  uint64_t seed;
  int width, height;
};

class WishBubbles : public ::testing::TestWithParam<DayCase> {
 protected:
  ~WishBubbles() override { platform::Screen::SetPixelSize(1080, 1920); }
};

TEST_P(WishBubbles, StayBesideTheirHeadsReadableAndApart) {
  const DayCase& day = GetParam();
  platform::Screen::SetPixelSize(day.width, day.height);
  GameRun run(day.level, "", day.seed);
  ASSERT_TRUE(run.started);
  run.engine->AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, false));
  const platform::Vec2 canvas = platform::Screen::CanvasSize();
  const float bandBottom = run.Scene()
                               .FindByPath("LevelFrame/HUD/mainMenu/TopBar")
                               ->GetComponent<platform::RectTransform>()
                               ->ScreenRect()
                               .min.y;
  ASSERT_LT(bandBottom, canvas.y);
  int framesWithBubbles = 0, mostAtOnce = 0, overlaps = 0, headsCovered = 0, tooSmall = 0,
      underTheBand = 0, slidingOverlaps = 0, totalPops = 0, mostPops = 0;
  std::map<const salon::WishBubbleLayout*, int> popsSeen;
  while (platform::Time::NowPrecise() < 240 && !salon::UIManager::Instance()->gameEnd) {
    run.RunFor(1.0 / 60);
    for (const auto* layout : run.Scene().FindObjectsOfType<salon::WishBubbleLayout>()) {
      int& seen = popsSeen[layout];
      mostPops = std::max(mostPops, layout->Pops());
      totalPops += layout->Pops() - seen;
      seen = layout->Pops();
    }
    std::vector<Shown> shown, sliding;
    std::vector<std::pair<platform::Vec2, float>> heads;
    for (const auto* layout : run.Scene().FindObjectsOfType<salon::WishBubbleLayout>()) {
      platform::Vec2 centre, head;
      float radius = 0, width = 0;
      if (layout->LaidOutHead(head, radius)) heads.push_back({head, radius});
      if (layout->TargetCentre(centre, width)) shown.push_back({layout, centre, width});
      if (layout->ScreenCentre(centre, width)) sliding.push_back({layout, centre, width});
    }
    for (size_t i = 0; i < sliding.size(); ++i)
      for (size_t j = i + 1; j < sliding.size(); ++j) {
        const platform::Vec2 d = glm::abs(sliding[i].centre - sliding[j].centre);
        const float apart = (sliding[i].width + sliding[j].width) * 0.5f;
        slidingOverlaps += d.x < apart * 0.8f && d.y < apart * 0.8f;
      }
    if (shown.empty()) continue;
    ++framesWithBubbles;
    mostAtOnce = std::max(mostAtOnce, static_cast<int>(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
      const float size = shown[i].width;
      const platform::Vec2 c = shown[i].centre;
      if (size < 140) ++tooSmall;
      if (c.y + size * 0.5f > bandBottom) ++underTheBand;
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const platform::Vec2 d = glm::abs(c - shown[j].centre);
        const float apart = (size + shown[j].width) * 0.5f;
        // Between layouts a bubble rides along with its head, which may bring two corners
        // a unit or two together; more than that is an overlap.
        if (d.x < apart - 4 && d.y < apart - 4) ++overlaps;
      }
      for (const auto& [head, radius] : heads) {
        const platform::Vec2 nearest = glm::clamp(head, c - size * 0.5f, c + size * 0.5f);
        if (glm::length(head - nearest) < radius * 0.8f) ++headsCovered;
      }
    }
  }
  EXPECT_TRUE(salon::UIManager::Instance()->gameEnd) << "the bot finished the day";
  EXPECT_GT(framesWithBubbles, 600);
  EXPECT_GE(mostAtOnce, 4) << "a full queue and tables";
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(headsCovered, 0);
  EXPECT_EQ(tooSmall, 0);
  EXPECT_EQ(underTheBand, 0);
  // A bubble moves when it must, not every moment: a bubble hopping to and fro between two
  // places would pop dozens of times in a minute.
  EXPECT_LE(mostPops, 20);
  EXPECT_LT(totalPops, framesWithBubbles / 60);
  // While bubbles slide to new places they may brush past one another, briefly.
  EXPECT_LT(slidingOverlaps, framesWithBubbles / 50) << slidingOverlaps;
}

INSTANTIATE_TEST_SUITE_P(Days, WishBubbles,
                         ::testing::Values(DayCase{"Level03", 1, 1080, 1920},
                                           DayCase{"Level07", 2, 1080, 2340},
                                           DayCase{"Level10", 3, 1080, 1920}),
                         [](const auto& info) {
                           return std::string(info.param.level) + "Seed" +
                                  std::to_string(info.param.seed);
                         });
