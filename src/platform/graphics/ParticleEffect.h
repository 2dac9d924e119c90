// ParticleEffect: a small headless particle emitter (dye splashes, sparkles, coin bursts).
// It simulates in Update and keeps its particles in world space, so the emitter can move
// without dragging live particles along; the renderer draws Particles() later.
//
// Play() emits burstCount particles at once and then emissionRate per second for `duration`
// seconds (bursting again at the start of every loop when looping). A particle starts at a
// random point within shapeRadius of the object, flies off in a random direction at
// startSpeed, falls by `gravity`, and dies after startLifetime seconds; its colour goes from
// the start colour to the start colour times endColor (so the default fades it out).
//
// Randomness comes from the effect's own generator, seeded from its instance id: effects are
// cosmetic and must never shift the game's seeded draws.
//
// Only ages are kept up every frame (they decide which particles die, and so how many may
// come); where a particle flew and how it faded is worked out when someone reads Particles(),
// step by step with each frame's time and gravity, so a headless day never pays for it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/scene/Component.h"

namespace platform {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
  Color startColor;
  Color color;
};

class ParticleEffect : public Component {
  SALON_COMPONENT(ParticleEffect)
 public:
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;
  float emissionRate = 10.0f;
  int32_t burstCount = 0;
  int32_t maxParticles = 200;
  float startLifetime = 1.0f;
  float startSpeed = 1.0f;
  float startSize = 0.1f;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  Vec3 gravity{0, 0, 0};
  float shapeRadius = 0.0f;

  template <class F>
  static void Declare(F& f) {
    f.Field("duration", &ParticleEffect::duration);
    f.Field("looping", &ParticleEffect::looping);
    f.Field("playOnAwake", &ParticleEffect::playOnAwake);
    f.Field("emissionRate", &ParticleEffect::emissionRate);
    f.Field("burstCount", &ParticleEffect::burstCount);
    f.Field("maxParticles", &ParticleEffect::maxParticles);
    f.Field("startLifetime", &ParticleEffect::startLifetime);
    f.Field("startSpeed", &ParticleEffect::startSpeed);
    f.Field("startSize", &ParticleEffect::startSize);
    f.Field("startColor", &ParticleEffect::startColor);
    f.Field("endColor", &ParticleEffect::endColor);
    f.Field("gravity", &ParticleEffect::gravity);
    f.Field("shapeRadius", &ParticleEffect::shapeRadius);
    f.Method("Play", &ParticleEffect::Play);
    f.Method("Stop", &ParticleEffect::Stop);
  }

  ParticleEffect();

  // (Re)starts emission from the beginning of the duration, with its burst; particles still
  // alive from before stay.
  void Play();
  // Stops emitting; live particles play out their lifetime.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emitting (between Play and Stop, or the end of a non-looping duration).
  bool IsPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Applies to particles emitted from now on (a dye effect takes the dye's colour).
  void SetStartColor(const Color& color) { startColor = color; }

  const std::vector<Particle>& Particles() const {
    if (!steps_.empty()) CatchUp();
    return particles_;
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);
  float NextUnit();  // in [0, 1)
  Vec3 InsideUnitBall();

  // The frames whose motion the particles have still to take, and for each particle the
  // first of them it takes (those born later skip the earlier ones).
  struct Step {
    float dt;
    Vec3 gravity;
  };
  void CatchUp() const;
  void KeepFewSteps();

  mutable std::vector<Particle> particles_;
  mutable std::vector<uint32_t> firstStep_;
  mutable std::vector<Step> steps_;
  // The fade of the last frame stepped: colours follow from it and a particle's age.
  Color steppedEndColor_;
  Pcg32 random_;
  bool playing_ = false;
  float playTime_ = 0;
  float emissionDebt_ = 0;  // particles owed by the rate, carried between frames
};

}  // namespace platform
