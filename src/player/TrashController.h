// TrashController: the bin at the end of the conveyor. Pieces and money that ride to the end
// fall into it, and a player who walks into its zone throws away whatever piece it carries.
// Every arrival shakes the bin's model.
#pragma once

#include "core/Singleton.h"
#include "platform/physics/Collider.h"

namespace salon {

class TrashController : public Singleton<TrashController> {
  SALON_COMPONENT(TrashController)
 public:
  // The visible model (child "ModelHolder"); the shake acts on it.
  platform::Ref<platform::GameObject> model;
  // The point inside the bin that thrown pieces jump to.
  platform::Ref<platform::GameObject> trashTarget;

  template <class F>
  static void Declare(F& f) {
    f.Field("model", &TrashController::model);
    f.Field("trashTarget", &TrashController::trashTarget);
    f.Method("Shake", &TrashController::Shake);
  }

  void Awake() override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  void Shake();
};

}  // namespace salon
