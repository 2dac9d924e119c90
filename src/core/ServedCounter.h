// ServedCounter: the day's progress in the HUD, "served 2 / 5": how many of the day's
// customers have had their hair. It also keeps how many were served well (the wished style
// and colour), which the results panel turns into stars.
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
  int32_t served = 0;
  int32_t servedWell = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("label", &ServedCounter::label);
    f.Field("served", &ServedCounter::served);
    f.Field("servedWell", &ServedCounter::servedWell);
  }

  void Start() override;
  // A customer got a piece; well when it was the wished style and colour.
  void Served(bool well);
  // The day's customers (the level's customer amount).
  int32_t Customers() const;

  static std::string LabelFor(int32_t served, int32_t customers);

 private:
  void Show();
};

}  // namespace salon
