// BallAmountText: a label showing the stored ball count, with a small pop when it changes.
#pragma once

#include "core/Singleton.h"
#include "platform/ui/Text.h"

namespace salon {

class BallAmountText : public Singleton<BallAmountText> {
  SALON_COMPONENT(BallAmountText)
 public:
  platform::Ref<platform::Text> text;

  template <class F>
  static void Declare(F& f) {
    f.Field("text", &BallAmountText::text);
    f.Method("Increment", &BallAmountText::Increment);
  }

  void Awake() override;

  // Stores one ball more and shows it.
  void Increment();

  static constexpr const char* kBallAmountKey = "BallAmount";

 private:
  void SetText();
};

}  // namespace salon
