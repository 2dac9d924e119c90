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
  Show();
}

int32_t ServedCounter::Customers() const {
  const GameManager* game = GameManager::Instance();
  return game ? game->customerSpawnAmount : 0;
}

void ServedCounter::Served(bool well) {
  ++served;
  if (well) ++servedWell;
  Show();
  if (Text* text = label.Get()) {
    Tweens::CompleteTarget(text->Owner());
    Tweens::PunchScale(text->Owner(), Vec3(0.25f), 0.3f, 2, 0.5f);
  }
}

void ServedCounter::Show() {
  if (Text* text = label.Get()) text->SetText(LabelFor(served, Customers()));
}

}  // namespace salon
