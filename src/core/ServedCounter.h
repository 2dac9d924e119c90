// ServedCounter: the day's progress in the HUD, "served 2 / 5": how many of the day's
// customers have had their hair (GameManager keeps the tally). The label gives a little hop
// whenever one more is served.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "platform/ui/Text.h"

namespace salon {

class ServedCounter : public Singleton<ServedCounter> {
  SALON_COMPONENT(ServedCounter)
 public:
  platform::Ref<platform::Text> label;

  template <class F>
  static void Declare(F& f) {
    f.Field("label", &ServedCounter::label);
  }

  void Start() override;
  void Update() override;

  static std::string LabelFor(int32_t served, int32_t customers);

 private:
  void Show(int32_t served, int32_t customers);
  int32_t shownServed_ = -1;
  int32_t shownCustomers_ = -1;
};

}  // namespace salon
