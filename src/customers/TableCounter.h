// TableCounter: the small display at a table that counts the seated customer's patience down
// in whole seconds. It pops up when the wait begins, pulses as a warning near the end and pops
// away when the hair arrives; if the time runs out first it tells its table that the customer
// leaves unserved.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace salon {

class TableController;

class TableCounter : public platform::Component {
  SALON_COMPONENT(TableCounter)
 public:
  bool counting = false;
  bool warningStarted = false;
  // The patience in whole seconds; the game's tuning replaces any scene value.
  int32_t duration = 15;
  // The warning begins when warningStart + 1 s or less remain.
  int32_t warningStart = 5;
  platform::Ref<platform::Text> _text;
  float currentTimer = 0;
  // The display: the countdown object's first child.
  platform::Ref<platform::GameObject> child;
  platform::Ref<TableController> _tableController;

  template <class F>
  static void Declare(F& f) {
    f.Field("counting", &TableCounter::counting);
    f.Field("warningStarted", &TableCounter::warningStarted);
    f.Field("duration", &TableCounter::duration);
    f.Field("warningStart", &TableCounter::warningStart);
    f.Field("_text", &TableCounter::_text);
    f.Field("currentTimer", &TableCounter::currentTimer);
    f.Field("child", &TableCounter::child);
    f.Field("_tableController", &TableCounter::_tableController);
    f.Method("StartCount", &TableCounter::StartCount);
    f.Method("StopCount", &TableCounter::StopCount);
  }

  void Start() override;
  void Update() override;

  void StartCount();
  void StopCount();
  void StartWarning();

 private:
  void ShowSeconds(float seconds);
  // Which count is current: a start's delayed begin belongs to one count only.
  int32_t countNumber_ = 0;
};

}  // namespace salon
