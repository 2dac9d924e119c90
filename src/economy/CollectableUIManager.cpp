#include "economy/CollectableUIManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/Helper.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "settings/AudioManager.h"
#include "settings/PlayFeedback.h"

namespace salon {

using namespace platform;

namespace {

// The label's text as a whole number, if it is one.
bool ReadWholeNumber(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

}  // namespace

void CollectableUIManager::Awake() {
  if (Text* label = Owner().GetComponentInChildren<Text>(true)) text = label;
  counter = startCounter = Prefs::GetInt(totalCashKey, 0);
  if (Camera* main = Camera::Main()) cam = main;
  RefreshUI();
}

void CollectableUIManager::Update() {
  if (!isCounting) return;
  ShowCounter();
  // Every amount on its way has arrived once counter reaches the target.
  if (pendingAmount_ == 0 && counter >= targetMoney) isCounting = false;
}

void CollectableUIManager::ShowCounter() {
  if (Text* label = text.Get()) label->SetText(std::to_string(counter));
}

void CollectableUIManager::RefreshUI() {
  Text* label = text.Get();
  if (!label) {
    Log::Error("CollectableUIManager: " + Owner().Path() + " has no label for the cash");
    return;
  }
  int32_t shown = 0;
  if (!ReadWholeNumber(label->text, shown) || shown != counter) ShowCounter();
}

int32_t CollectableUIManager::IconCount(int32_t amount, bool multiple) {
  return multiple ? std::clamp(amount, 1, 4) : 1;
}

void CollectableUIManager::Collect(const Vec3& from, int32_t amount, bool multiple) {
  StartRoutine(CollectSeq(from, amount, multiple, amount));
}

void CollectableUIManager::Collect(const GameObject& from, int32_t amount, bool multiple) {
  StartRoutine(CollectSeq(from.Position(), amount, multiple, 0));
  counter = AddClamped(counter, amount);
}

Routine CollectableUIManager::CollectSeq(Vec3 from, int32_t amount, bool multiple,
                                         int32_t countedAmount) {
  // The target includes every amount still on its way, so overlapping collections add up
  // instead of replacing one another.
  targetMoney = AddClamped(AddClamped(counter, pendingAmount_), amount);
  pendingAmount_ = AddClamped(pendingAmount_, countedAmount);
  Log::Info("Count Target " + std::to_string(targetMoney) + " Counter " + std::to_string(counter) +
            " Amount " + std::to_string(amount));
  const int32_t icons = IconCount(amount, multiple);
  isCounting = true;

  if (countedAmount != 0) {
    // Each count-up adds only its own amount, step by step, so count-ups that run together
    // never overwrite each other's progress and counter ends exactly on the sum.
    auto added = std::make_shared<int32_t>(0);
    Tweens::Int(
        *this, [added] { return *added; },
        [this, added](int32_t value) {
          const int32_t step = value - *added;
          *added = value;
          counter = AddClamped(counter, step);
          pendingAmount_ = AddClamped(pendingAmount_, -int64_t{step});
        },
        countedAmount, static_cast<float>(icons) * 0.2f)
        .SetDelay(0.6f);
  }

  GameObject* icon = collectableImage.Get();
  const GameObject* destination = targetPosition.Get();
  const Camera* camera = cam.Get();
  if (!icon || !destination || !camera) {
    Log::Error(
        "CollectableUIManager: the cash counter needs collectableImage, targetPosition "
        "and a main camera to fly its icons");
    co_return;
  }
  const Vec3 screenPoint = camera->WorldToScreenPoint(from);
  const Vec3 end = destination->Position();
  for (int32_t i = 0; i < icons; ++i) {
    if (World* world = Owner().GetWorld()) {
      GameObject* copy = world->Instantiate(*icon, &Owner());
      copy->SetPosition(Vec3(screenPoint.x, screenPoint.y, copy->Position().z));
      const Ref<GameObject> flying(copy);
      Tweens::Move(*copy, end, 0.6f)
          .SetEase(Ease::InBack)
          .OnComplete(
              Bind(this, [flying](CollectableUIManager& self) { self.IconArrived(flying); }));
      PlayFeedback::CoinFlying(*copy, end, 0.6f);
    }
    co_await WaitSeconds{0.2f};
  }
}

void CollectableUIManager::IconArrived(Ref<GameObject> flying) {
  Haptics::Play(HapticType::SoftImpact);
  AudioManager::Play(AudioManager::Sounds::MoneyCollect);
  if (GameObject* copy = flying.Get())
    if (World* world = copy->GetWorld()) world->Destroy(*copy);
  if (GameObject* icon = collectableImage.Get()) {
    // The punch always starts from the icon's rest scale.
    Tweens::CompleteTarget(*icon);
    Tweens::PunchScale(*icon, Vec3(1), 0.2f, 1, 0);
  }
}

void CollectableUIManager::AddMoney(int32_t multiplier) {
  Log::Info("CollectableUIManager: Bonus Counter" + std::to_string(counter) + " startCounter " +
            std::to_string(startCounter));
  if (counter - startCounter > 0) StartRoutine(CollectSeq(multiplier));
}

void CollectableUIManager::AddMoney() {
  if (!isMoneyCounting) StartRoutine(CollectSeq(0));
}

Routine CollectableUIManager::CollectSeq(int32_t /*amount*/) {
  isMoneyCounting = true;
  co_await WaitSeconds{1.25f};
  // The replay ends on the current total: whatever was collected during the wait is part
  // of counter already (or on its way there), so the replay never takes it back.
  const TweenHandle replay =
      Tweens::Float(
          *this, [] { return 0.0f; }, [this](float) { ShowCounter(); }, 1.0f, 0.5f)
          .SetEase(Ease::OutCubic);
  co_await WaitForTween{replay};
  isMoneyCounting = false;
}

void CollectableUIManager::IncrementUI() {
  counter = AddClamped(counter, 1);
  ShowCounter();
  Tweens::PauseId("UiIncrement");
  if (Text* label = text.Get())
    Tweens::PunchScale(label->Owner(), Vec3(1), 0.2f, 1, 0).SetId("UiIncrement");
}

void CollectableUIManager::SaveMoney(int32_t amount) {
  Prefs::SetInt(collectableKey, AddClamped(Prefs::GetInt(collectableKey, 0), amount));
}

}  // namespace salon
