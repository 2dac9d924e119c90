// ProfitController: the success screen's profit and cash count-up.
#pragma once

#include "core/Singleton.h"

namespace salon {

class ProfitController : public Singleton<ProfitController> {
  SALON_COMPONENT(ProfitController)
 public:
  template <class F>
  static void Declare(F& f) {
    f.Method("Init", &ProfitController::Init);
  }

  // Starts the count-up; called by the success sequence.
  void Init() {}
};

}  // namespace salon
