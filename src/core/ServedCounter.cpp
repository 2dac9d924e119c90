/*
 * Polls GameManager each frame and rewrites the label only when a number has changed. The last
 * shown pair is kept for that comparison, and a missing manager counts as 0 / 0.
 */
#include "core/ServedCounter.h"

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

std::string ServedCounter::LabelFor(int32_t served, int32_t customers) {
  return "served " + std::to_string(served) + " / " + std::to_string(customers);
}

void ServedCounter::Start() {
  Update();
}

void ServedCounter::Update() {
  const GameManager* game = GameManager::Instance();
  const int32_t served = game ? game->servedWell + game->servedBadly : 0;
  const int32_t customers = game ? game->customerSpawnAmount : 0;
  if (served == shownServed_ && customers == shownCustomers_) return;
  // shownServed_ starts at -1, so the first fill never hops; going from 2 to 3 does.
  const bool oneMore = shownServed_ >= 0 && served > shownServed_;
  Show(served, customers);
  if (Text* text = label.Get(); text && oneMore) {
    // Finishes a hop still running before the next one starts.
    Tweens::CompleteTarget(text->Owner());
    Tweens::PunchScale(text->Owner(), Vec3(0.25f), 0.3f, 2, 0.5f);
  }
}

void ServedCounter::Show(int32_t served, int32_t customers) {
  shownServed_ = served;
  shownCustomers_ = customers;
  if (Text* text = label.Get()) text->SetText(LabelFor(served, customers));
}

}  // namespace salon
