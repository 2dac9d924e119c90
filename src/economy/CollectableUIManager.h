// CollectableUIManager: the HUD cash counter. It starts each level from the stored cash
// total and owns the level's running total, counter. A collected bill flies up to four
// copies of the cash icon from its spot on the screen into the HUD while the number counts
// up; every arrival taps the phone softly and punches the icon. The profit count-up reads
// counter at the level's success and stores it; the counter itself never stores the total.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/base/Math.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Text.h"

namespace salon {

class CollectableUIManager : public Singleton<CollectableUIManager> {
  SALON_COMPONENT(CollectableUIManager)
 public:
  std::string totalCashKey = "TotalCash";
  std::string collectableKey = "ProfitCash";
  // The running cash total; every collected amount ends up in it.
  int32_t counter = 0;
  // The stored total as read when the level began.
  int32_t startCounter = 0;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::GameObject> targetPosition;
  // The HUD cash icon: the template of the flying copies and the icon that punches.
  platform::Ref<platform::GameObject> collectableImage;
  platform::Ref<platform::Camera> cam;
  bool isMoneyCounting = false;
  bool isCounting = false;
  // The total the label counts toward: counter plus every amount still on its way.
  int32_t targetMoney = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("totalCashKey", &CollectableUIManager::totalCashKey);
    f.Field("collectableKey", &CollectableUIManager::collectableKey);
    f.Field("counter", &CollectableUIManager::counter);
    f.Field("startCounter", &CollectableUIManager::startCounter);
    f.Field("text", &CollectableUIManager::text);
    f.Field("targetPosition", &CollectableUIManager::targetPosition);
    f.Field("collectableImage", &CollectableUIManager::collectableImage);
    f.Field("cam", &CollectableUIManager::cam);
    f.Field("isMoneyCounting", &CollectableUIManager::isMoneyCounting);
    f.Field("isCounting", &CollectableUIManager::isCounting);
    f.Field("targetMoney", &CollectableUIManager::targetMoney);
    f.Method("AddMoney", &CollectableUIManager::AddMoney);
    f.Method("RefreshUI", &CollectableUIManager::RefreshUI);
    f.Method("IncrementUI", &CollectableUIManager::IncrementUI);
  }

  void Awake() override;
  void Update() override;

  // Flies the icons in from a world point and counts the amount up. A bill sends
  // multiple = true: up to four icons; otherwise one.
  void Collect(const platform::Vec3& from, int32_t amount, bool multiple);
  // The same from an object's position, but the amount is added at once.
  void Collect(const platform::GameObject& from, int32_t amount, bool multiple);
  // A bonus request (the multiplier is not used): replays the count when cash was gained.
  void AddMoney(int32_t multiplier);
  // Replays the count, unless a replay is already running.
  void AddMoney();
  // Makes the label agree with counter.
  void RefreshUI();
  // Adds one and punches the label.
  void IncrementUI();
  // Adds amount to the integer stored under collectableKey.
  void SaveMoney(int32_t amount);

  // How many icons a collection sends.
  static int32_t IconCount(int32_t amount, bool multiple);

 private:
  // countedAmount is what the count-up still has to add to counter (0 when it is added
  // at once).
  platform::Routine CollectSeq(platform::Vec3 from, int32_t amount, bool multiple,
                               int32_t countedAmount);
  platform::Routine CollectSeq(int32_t amount);
  void ShowCounter();
  void IconArrived(platform::Ref<platform::GameObject> icon);

  // Amounts collected whose count-up has not yet added them to counter.
  int32_t pendingAmount_ = 0;
};

}  // namespace salon
