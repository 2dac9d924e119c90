/*
 * Counts a customer's patience down frame by frame, shows it and tells the table when it is used
 * up. StartCount fills the timer and opens the display at once, but counting begins a second
 * later; StopCount hides the display and cancels a begin still pending. Both change countNumber_,
 * which lets a delayed begin see whether it is still wanted. Start must run first, since it finds
 * the display and sets the duration.
 */
#include "customers/TableCounter.h"

#include <string>

#include "core/Constants.h"
#include "core/Helper.h"
#include "customers/TableController.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"

namespace salon {

void TableCounter::Start() {
  duration = Constants::CUSTOMER_HAIR_WAIT_TIME;
  child = Owner().GetChild(0);
  if (!child) Helper::LogError("TableCounter: no display (first child)", &Owner());
  ShowSeconds(static_cast<float>(duration));
}

// The cast cuts off the fraction: 5.9 shows as 5, and anything below 1 as 0.
void TableCounter::ShowSeconds(float seconds) {
  if (platform::Text* text = _text.Get())
    text->SetText(std::to_string(static_cast<int32_t>(seconds)));
}

void TableCounter::Update() {
  if (!counting) return;
  currentTimer -= platform::Time::DeltaTime();
  // Written before the tests, so the frame of the timeout still shows "0".
  ShowSeconds(currentTimer);
  if (currentTimer <= 0.1f) {
    if (TableController* table = _tableController.Get())
      table->Leave();
    else
      Helper::LogError("TableCounter: no table to tell (_tableController)", &Owner());
    counting = false;
    StopCount();
  } else if (currentTimer <= static_cast<float>(warningStart + 1) && !warningStarted) {
    // With warningStart at 5 the limit is 6.0, about when the text changes from 6 to 5. The flag
    // keeps the endless pulse from being started again every frame.
    warningStarted = true;
    StartWarning();
  }
}

void TableCounter::StartCount() {
  if (counting) return;
  Helper::Log("Timer Start");
  currentTimer = static_cast<float>(duration);
  if (platform::GameObject* display = child.Get())
    platform::Tweens::Scale(*display, platform::Vec3(1), 0.5f).SetEase(platform::Ease::OutBack);
  // A stop within this second cancels the start: otherwise a count would begin behind a
  // hidden display and send away a customer the table no longer waits for.
  const int32_t count = ++countNumber_;
  // If this start took number 1 and a stop raises it to 2 within the second, the action finds 1 !=
  // 2 and does nothing. A second start overrides the first in the same way.
  StartRoutine(Helper::InvokeAction(platform::Bind(this,
                                                   [count](TableCounter& self) {
                                                     if (self.countNumber_ == count &&
                                                         !self.counting)
                                                       self.counting = true;
                                                   }),
                                    1.0f));
}

void TableCounter::StopCount() {
  counting = false;
  Helper::Log("Timer Stop");
  warningStarted = false;
  ++countNumber_;
  platform::Tweens::KillTarget(Owner());
  platform::GameObject* display = child.Get();
  if (!display) return;
  // The warning pulse loops without end, so it has to be killed or it would fight the shrinking
  // below.
  platform::Tweens::KillTarget(*display);
  platform::Tweens::Scale(*display, platform::Vec3(0), 0.4f)
      .SetDelay(0.25f)
      .SetEase(platform::Ease::InBack)
      .OnComplete(platform::Bind(this, [](TableCounter& self) {
        // Refilled only once the display has shrunk away, 0.65 s after the stop, so the number
        // does not jump back to full in view.
        self.currentTimer = static_cast<float>(self.duration);
        self.ShowSeconds(self.currentTimer);
      }));
}

void TableCounter::StartWarning() {
  Helper::Log("Timer Warning");
  if (platform::GameObject* display = child.Get())
    platform::Tweens::Scale(*display, platform::Vec3(1.5f), 0.35f)
        .SetEase(platform::Ease::OutBack)
        .SetLoops(-1, platform::LoopType::Yoyo);
}

}  // namespace salon
