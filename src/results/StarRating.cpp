#include "results/StarRating.h"

#include <string>

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Image.h"

namespace salon {

using namespace platform;

namespace {
// When the success panel grows star i (its own sequence), and how long that takes.
constexpr float kGrowStart = 0.1f;
constexpr float kGrowSeconds = 0.25f;
}  // namespace

int32_t StarRating::StarsFor(int32_t servedWell, int32_t customers) const {
  if (customers <= 0) return 1;
  const float share = static_cast<float>(servedWell) / static_cast<float>(customers);
  if (share + 1e-6f >= threeStarShare) return 3;
  if (share + 1e-6f >= twoStarShare) return 2;
  return 1;
}

void StarRating::OnEnable() {
  const GameManager* game = GameManager::Instance();
  const int32_t well = game ? game->servedWell : 0;
  const int32_t customers = game ? game->customerSpawnAmount : 0;
  earned = StarsFor(well, customers);
  if (Text* text = summary.Get())
    text->SetText(std::to_string(well) + " / " + std::to_string(customers) + " happy customers");
  const UIManager* ui = UIManager::Instance();
  if (!ui) return;
  for (size_t i = 0; i < ui->stars.size(); ++i) {
    GameObject* star = ui->stars[i].Get();
    Image* image = star ? star->GetComponent<Image>() : nullptr;
    if (!image) continue;
    const bool isEarned = static_cast<int32_t>(i) < earned;
    if (const Ref<Sprite>& sprite = isEarned ? earnedSprite : unearnedSprite)
      image->sprite = sprite;
    image->color = isEarned ? earnedColor : unearnedColor;
    // Earned stars pop once their growth is over; the panel's own tween is left alone.
    if (isEarned)
      Tweens::PunchScale(*star, Vec3(0.3f), 0.35f, 2, 0.5f)
          .SetDelay(kGrowStart * static_cast<float>(i) + kGrowSeconds + 0.05f);
  }
}

}  // namespace salon
