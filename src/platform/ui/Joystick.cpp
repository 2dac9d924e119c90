#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {
// The keyboard's direction: one unit per axis, opposite keys cancelling out.
Vec2 KeyDirection() {
  const auto axis = [](Key plusA, Key plusB, Key minusA, Key minusB) {
    const float plus = Input::GetKey(plusA) || Input::GetKey(plusB) ? 1.0f : 0.0f;
    const float minus = Input::GetKey(minusA) || Input::GetKey(minusB) ? 1.0f : 0.0f;
    return plus - minus;
  };
  return {axis(Key::D, Key::Right, Key::A, Key::Left), axis(Key::W, Key::Up, Key::S, Key::Down)};
}

// Whatever arrives (a script, a bot, a pointer far off the screen) leaves as a deflection in
// -1..1; NaN counts as no deflection.
float Deflection(float value) {
  return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void PlaceAt(const Ref<GameObject>& ref, const Vec2& canvasPoint) {
  if (GameObject* object = ref.Get())
    object->SetPosition({canvasPoint.x, canvasPoint.y, object->Position().z});
}
}  // namespace

float Joystick::Horizontal() const {
  return Value().x;
}
float Joystick::Vertical() const {
  return Value().y;
}

Vec2 Joystick::Value() const {
  if (!IsActiveAndEnabled()) return {0, 0};
  if (const auto scripted = Input::ScriptedJoystick())
    return {Deflection(scripted->x), Deflection(scripted->y)};
  if (held_) {
    if (!(handleRange > 0)) return {0, 0};
    const Vec2 value = (stick_ - base_) / handleRange;
    if (!(glm::length(value) >= deadZone)) return {0, 0};
    return {Deflection(value.x), Deflection(value.y)};
  }
  return KeyDirection();
}

void Joystick::Start() {
  ShowStick(false);
}

void Joystick::OnDisable() {
  Release();
}

void Joystick::OnPointerDown() {
  held_ = true;
  base_ = stick_ = UiSystem::PointerOnCanvas();
  ShowStick(true);
}

void Joystick::OnPointerUp() {
  Release();
}

void Joystick::Update() {
  if (!held_) return;
  // The UI sends the release; a lost one (the thumb left the window) must not pin the stick.
  if (!Input::PointerHeld()) {
    Release();
    return;
  }
  Vec2 offset = UiSystem::PointerOnCanvas() - base_;
  const float length = glm::length(offset);
  if (length > handleRange && length > 0) offset *= std::max(handleRange, 0.0f) / length;
  stick_ = base_ + offset;
  PlaceAt(handle, stick_);
}

void Joystick::Release() {
  held_ = false;
  stick_ = base_;
  ShowStick(false);
}

void Joystick::ShowStick(bool shown) {
  if (shown) {
    PlaceAt(background, base_);
    PlaceAt(handle, stick_);
  }
  GameObject* base = background.Get();
  GameObject* knob = handle.Get();
  const auto setShown = [this, shown](GameObject* part) {
    // Never the stick's own area (it must keep taking presses), nor anything on its way out.
    if (!part || part == &Owner() || Owner().IsChildOf(*part) || part->IsDestroyRequested()) return;
    part->SetActive(shown);
  };
  setShown(base);
  if (!base || !knob || !knob->IsChildOf(*base)) setShown(knob);  // a knob on the base goes with it
}

}  // namespace platform
