#include "platform/graphics/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"

namespace platform {

ParticleEffect::ParticleEffect() : random_(InstanceId()) {}

void ParticleEffect::Play() {
  SetSleeping(false);
  playing_ = true;
  playTime_ = 0;
  emissionDebt_ = 0;
  Emit(burstCount);
}

void ParticleEffect::Stop() {
  playing_ = false;
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  // A deactivated effect stops; a pooled object coming back shows no leftovers.
  Stop();
  Clear();
}

void ParticleEffect::Update() {
  const float dt = Time::DeltaTime();
  // Age and move what is alive; drop what has lived its time.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    const Color tint = Lerp(Color{}, endColor, t);
    p.color = {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b,
               p.startColor.a * tint.a};
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!playing_) {
    // Nothing alive and nothing to emit: no frame changes anything until Play.
    if (particles_.empty()) SetSleeping(true);
    return;
  }
  playTime_ += dt;
  emissionDebt_ += std::max(0.0f, emissionRate) * dt;
  const auto due = static_cast<int>(emissionDebt_);
  emissionDebt_ -= static_cast<float>(due);
  Emit(due);
  if (playTime_ >= duration) {
    if (looping && duration > 0) {
      playTime_ = std::fmod(playTime_, duration);
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

void ParticleEffect::Emit(int count) {
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  // Most frames of a steady rate owe no particle: the emitter's place is not even asked for.
  if (count <= 0) return;
  const Vec3 origin = Owner().Position();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin + InsideUnitBall() * shapeRadius;
    Vec3 direction = InsideUnitBall();
    const float length = glm::length(direction);
    direction = length > 1e-4f ? direction / length : Vec3(0, 1, 0);
    p.velocity = direction * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.startColor = p.color = startColor;
    particles_.push_back(p);
  }
}

float ParticleEffect::NextUnit() {
  return static_cast<float>(random_.Next() >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleEffect::InsideUnitBall() {
  // Rejection keeps the points evenly spread; it accepts about half of the draws.
  while (true) {
    const Vec3 v(NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1);
    if (glm::dot(v, v) <= 1) return v;
  }
}

}  // namespace platform
