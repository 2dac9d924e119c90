/*
 * Switches a hair model's look by activating children of its containers. A conveyor piece goes
 * through OpenGoodHair, which finds its style under the child named "GoodHair" and starts the spin
 * that LateUpdate applies until ResetRotation. OpenBadHair and SwitchHair work on the badHairs,
 * goodHairs and particles references instead, through ChildOf.
 */
#include "player/Hair.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "stations/HairManager.h"

namespace salon {

using namespace platform;

namespace {
GameObject* ChildOf(const Ref<GameObject>& container, int32_t index, const char* what,
                    const Hair& hair) {
  GameObject* parent = container.Get();
  // A negative index is refused before the cast, because -1 as size_t would become a huge positive
  // number.
  GameObject* child = parent && index >= 0 ? parent->GetChild(static_cast<size_t>(index)) : nullptr;
  if (!child)
    Log::Error("Hair: " + hair.Owner().Path() + " has no " + what + " " + std::to_string(index));
  return child;
}
}  // namespace

void Hair::LateUpdate() {
  if (!isMoving) return;
  GameObject& self = Owner();
  // The rate is scaled by frame time and turned into radians for angleAxis: 90 degrees per second
  // over a 0.02 s frame is 1.8 degrees.
  const Quat turn = glm::angleAxis(rotate * Time::DeltaTime() * kDegToRad, Vec3(0, 1, 0));
  self.SetLocalRotation(self.LocalRotation() * turn);
}

GameObject* Hair::OpenGoodHair() {
  isMoving = true;
  int32_t index = 0;
  if (HairManager* catalogue = HairManager::Instance())
    index = catalogue->GetCustomersIndex();
  else
    Log::Error("Hair: no HairManager in the scene to deal a style; showing style 0");
  hairIndex = index;
  GameObject* styles = Owner().Find("GoodHair");
  GameObject* variant = styles ? styles->GetChild(static_cast<size_t>(index)) : nullptr;
  if (!variant) {
    Log::Error("Hair: " + Owner().Path() + " has no style variant " + std::to_string(index) +
               " under GoodHair");
    return nullptr;
  }
  // No other variant is hidden here, so the styles must start inactive for the dealt one to show
  // alone.
  variant->SetActive(true);
  return variant;
}

void Hair::ResetRotation() {
  isMoving = false;
  Owner().SetLocalRotation(Identity());
}

void Hair::OpenBadHair() {
  if (GameObject* bad = ChildOf(badHairs, 0, "bad hair", *this)) bad->SetActive(true);
  Particle(Particles::Bad, true);
}

void Hair::Particle(Particles type, bool status) {
  // The enum value doubles as the child index, so Bad is the second child of particles; reordering
  // those children changes which effect plays.
  GameObject* effect = ChildOf(particles, static_cast<int32_t>(type), "particle effect", *this);
  if (!effect) return;
  effect->SetActive(status);
  Log::Info("Particle Object " + effect->Name());
  ParticleEffect* particle = effect->GetComponent<ParticleEffect>();
  if (status) {
    effect->SetActive(true);
    if (particle) particle->Play();
  } else {
    if (particle) particle->Stop();
    effect->SetActive(false);
  }
}

// Each step stands alone: a missing child is logged and the others still go ahead. hairIndex and
// colorIndex keep their values.
void Hair::SwitchHair(int32_t index, Material* hairMaterial) {
  if (GameObject* bad = ChildOf(badHairs, 0, "bad hair", *this)) bad->SetActive(false);
  if (GameObject* style = ChildOf(goodHairs, index, "style variant", *this)) {
    style->SetActive(true);
    if (auto* renderer = style->GetComponent<MeshRenderer>())
      renderer->SetMaterial(hairMaterial);
    else
      Log::Error("Hair: style variant " + style->Path() + " has no MeshRenderer");
  }
  // The effect objects are switched directly rather than through Particle, so Play and Stop are
  // not called here.
  GameObject* good =
      ChildOf(particles, static_cast<int32_t>(Particles::Good), "particle effect", *this);
  GameObject* bad =
      ChildOf(particles, static_cast<int32_t>(Particles::Bad), "particle effect", *this);
  if (good) {
    Log::Info("Particle Good " + good->Name());
    good->SetActive(true);
  }
  if (bad) {
    Log::Info("Particle bad " + bad->Name());
    bad->SetActive(false);
  }
}

}  // namespace salon
