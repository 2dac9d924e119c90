/*
 * Creates a set of small UI images under its own object when enabled and moves them by hand each
 * frame until their life runs out. Burst gives each bit its random start values, Update integrates
 * its motion and writes position, scale, rotation and alpha, and Clear destroys what is left on
 * disable. Bits are held through Refs, so one destroyed elsewhere is simply dropped.
 */
#include "results/Confetti.h"

#include <cmath>

#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace salon {

using namespace platform;

Confetti::Confetti() : random_(InstanceId() * 2654435761u + 17u) {}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result stays below
// 1, so the colour and shape indices in Burst stay below the vector's size.
float Confetti::Unit() {
  return static_cast<float>(random_.Next() >> 8) * (1.0f / 16777216.0f);
}

void Confetti::OnEnable() {
  Burst();
}

void Confetti::OnDisable() {
  Clear();
}

void Confetti::Burst() {
  World* world = Owner().GetWorld();
  if (!world) return;
  // Removes the bits of an earlier burst, so bursts do not pile up.
  Clear();
  const Vec2 canvas = Screen::CanvasSize();
  for (int32_t i = 0; i < count; ++i) {
    Bit bit;
    GameObject* object = world->Create("Bit", &Owner());
    auto* rect = object->AddComponent<RectTransform>();
    const float side = size * (0.6f + 0.8f * Unit());
    rect->SetSizeDelta({side, side * (0.45f + 0.5f * Unit())});
    auto* image = object->AddComponent<Image>();
    image->raycastTarget = false;
    if (!colors.empty()) image->color = colors[static_cast<size_t>(Unit() * colors.size())];
    if (!shapes.empty()) image->sprite = shapes[static_cast<size_t>(Unit() * shapes.size())];
    bit.object = object;
    bit.image = image;
    // Thrown up from behind the panel's title and fanned out, to flutter down over it.
    bit.position = {canvas.x * (0.3f + 0.4f * Unit()), canvas.y * launchHeight};
    // Between 25 and 155 degrees, so every bit starts upwards, to the left or the right.
    const float angle = (25 + 130 * Unit()) * kDegToRad;
    const float speed = launchSpeed * (0.45f + 0.65f * Unit());
    bit.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    bit.angle = 360 * Unit();
    bit.spin = (Unit() * 2 - 1) * 540;
    bit.flutter = 6.283f * Unit();
    bit.age = 0;
    bit.life = lifetime * (0.75f + 0.5f * Unit());
    bits_.push_back(bit);
  }
  // Places the new bits at once, before the next regular frame.
  Update();
}

void Confetti::Clear() {
  for (Bit& bit : bits_)
    if (GameObject* object = bit.object.Get())
      if (World* world = object->GetWorld()) world->Destroy(*object);
  bits_.clear();
}

void Confetti::Update() {
  const float dt = Time::DeltaTime();
  // Exponential decay makes the slowdown independent of the frame rate: at 1.4 about a quarter of
  // the speed remains after one second.
  const float slow = std::exp(-drag * dt);
  for (size_t i = 0; i < bits_.size();) {
    Bit& bit = bits_[i];
    GameObject* object = bit.object.Get();
    bit.age += dt;
    if (!object || bit.age >= bit.life) {
      if (object)
        if (World* world = object->GetWorld()) world->Destroy(*object);
      // The last bit moves into the freed slot, so i is not advanced and that bit is handled next.
      bits_[i] = bits_.back();
      bits_.pop_back();
      continue;
    }
    bit.velocity.y -= gravity * dt;
    bit.velocity *= slow;
    bit.angle += bit.spin * dt;
    // Added only to the drawn position, so the sway does not accumulate in bit.position.
    const float sway = std::sin(bit.age * 7 + bit.flutter) * 60;
    object->SetPosition({bit.position.x + sway, bit.position.y, 0});
    bit.position += bit.velocity * dt;
    // Paper turning over: the bit narrows and widens as it tumbles.
    const float turn = std::cos(bit.age * 9 + bit.flutter);
    object->SetLocalScale({1, 0.25f + 0.75f * std::abs(turn), 1});
    // A turn about the screen's axis alone.
    object->SetLocalRotation(glm::angleAxis(bit.angle * kDegToRad, Vec3(0, 0, 1)));
    if (Image* image = bit.image.Get())
      image->color.a = std::min(1.0f, (bit.life - bit.age) / 0.4f);
    ++i;
  }
}

}  // namespace salon
