// The success panel's stars: as many filled as the day earned by its share of customers
// served well, the rest grey outlines, every one still growing in the panel's own order.
#include "results/StarRating.h"

#include <gtest/gtest.h>

#include "../support/GameRun.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "results/Confetti.h"

using testsupport::GameRun;

TEST(StarRating, TheShareServedWellEarnsOneToThreeStars) {
  salon::StarRating rating;
  struct Case {
    int32_t well, customers, stars;
  } cases[] = {{5, 5, 3}, {4, 5, 3},  {3, 5, 2},  {2, 4, 2}, {1, 4, 1},
               {0, 3, 1}, {8, 10, 3}, {7, 10, 2}, {0, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(rating.StarsFor(c.well, c.customers), c.stars) << c.well << " of " << c.customers;
}

TEST(StarRating, EarnedStarsFillAndTheOthersGrowAsOutlinesOnThePanelsTiming) {
  GameRun run("Level01");
  ASSERT_TRUE(run.started);
  run.RunFor(0.1);
  auto* game = salon::GameManager::Instance();
  game->customerSpawnAmount = 5;
  game->servedWell = 3;  // 60 %: two stars
  auto* ui = salon::UIManager::Instance();
  constexpr const char* kSuccess = "LevelFrame/HUD/gameEndUI/successUI/";
  auto* rating =
      run.Scene().FindByPath(std::string(kSuccess) + "Stars")->GetComponent<salon::StarRating>();
  ASSERT_NE(rating, nullptr);
  const double t0 = platform::Time::NowPrecise();
  ui->SuccessGame();
  run.RunUntil(t0 + 1.55);
  EXPECT_EQ(rating->earned, 2);
  ASSERT_EQ(ui->stars.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto* image = ui->stars[i]->GetComponent<platform::Image>();
    EXPECT_EQ(image->sprite, i < 2 ? rating->earnedSprite : rating->unearnedSprite) << i;
    EXPECT_EQ(image->color, i < 2 ? rating->earnedColor : rating->unearnedColor) << i;
  }
  EXPECT_EQ(rating->summary->text, "3 / 5 happy customers");
  EXPECT_GT(run.Scene()
                .FindByPath(std::string(kSuccess) + "Confetti")
                ->GetComponent<salon::Confetti>()
                ->LiveBits(),
            0u);
  // The third star, unearned, still grows: it starts 0.2 s after the panel and takes 0.25 s.
  run.RunUntil(t0 + 1.5 + 0.2 + 0.25 + 0.02);
  EXPECT_NEAR(ui->stars[2]->LocalScale().x, 1.0f, 1e-4f);
  // The earned ones pop once grown and come back to rest.
  run.RunUntil(t0 + 2.6);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(ui->stars[i]->LocalScale().x, 1.0f, 1e-4f) << i;
}
