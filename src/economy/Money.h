// Money: the bill a pleased customer throws. It lands on the conveyor and rides toward the
// trash bin like an uncoloured hair piece; the player collects it by walking into it (the
// collider it touches is on a child of this object), and the level end collects every bill
// still in the salon. Each bill is worth 10 to 19, drawn when it is collected.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace salon {

class UIManager;

class Money : public platform::Component {
  SALON_COMPONENT(Money)
 public:
  // The object the bill rides toward (the trash bin); set by MoveTo.
  platform::Ref<platform::GameObject> target;
  // Set on the first collection: a collected bill never counts again.
  bool isColledted = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("target", &Money::target);
    f.Field("isColledted", &Money::isColledted);
    f.Method("Init", &Money::Init);
    f.Method("Collect", &Money::Collect);
  }

  void Start() override;
  void OnDestroy() override;

  // The throw has landed: hands the bill to the conveyor, which calls MoveTo back.
  void Init();
  // Rides along z to one unit past the target over duration seconds, then falls in.
  void MoveTo(platform::GameObject& rideTarget, float duration);
  // Shrinks the bill and hands its amount to the cash counter; only the first call counts.
  void Collect();

  // The lowest and one past the highest amount a bill is worth.
  static constexpr int32_t kMinAmount = 10;
  static constexpr int32_t kMaxAmountExclusive = 20;

 private:
  void MovementEnd();
  void RemoveListening();
  void OnLevelEnd();

  platform::Ref<UIManager> listenedTo_;
  platform::Event::Token levelEndToken_ = 0;
};

}  // namespace salon
