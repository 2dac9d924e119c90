#include "platform/graphics/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {
// The frames an effect that nobody draws keeps at most: past them it drops the ones no live
// particle has still to take, or, with a particle older than them all, catches up.
constexpr size_t kMaxSteps = 256;
}  // namespace

void ParticleEffect::Clear() {
  particles_.clear();
  firstStep_.clear();
  steps_.clear();
}

void ParticleEffect::CatchUp() const {
  const auto stepCount = static_cast<uint32_t>(steps_.size());
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    const uint32_t first = std::exchange(firstStep_[i], 0);  // the kept steps are all taken now
    if (first >= stepCount) continue;  // born since the last frame stepped: nothing to take
    for (uint32_t s = first; s < stepCount; ++s) {
      p.velocity += steps_[s].gravity * steps_[s].dt;
      p.position += p.velocity * steps_[s].dt;
    }
    const float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    const Color tint = Lerp(Color{}, steppedEndColor_, t);
    p.color = {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b,
               p.startColor.a * tint.a};
  }
  steps_.clear();
}

void ParticleEffect::KeepFewSteps() {
  // Particles stay in the order they came, so the first has the earliest step to take.
  const uint32_t owed = firstStep_.empty() ? static_cast<uint32_t>(steps_.size()) : firstStep_[0];
  if (owed == 0) {
    CatchUp();
    return;
  }
  steps_.erase(steps_.begin(), steps_.begin() + owed);
  for (uint32_t& first : firstStep_) first -= owed;
}

void ParticleEffect::Update() {
  const float dt = Time::DeltaTime();
  // Age what is alive and drop what has lived its time; its motion waits for a reader.
  if (!particles_.empty()) {
    if (steps_.size() >= kMaxSteps) KeepFewSteps();
    steps_.push_back({dt, gravity});
    steppedEndColor_ = endColor;
    Particle* const particles = particles_.data();
    uint32_t* const firstSteps = firstStep_.data();
    const size_t count = particles_.size();
    // Most frames nobody dies: the ones after the first to die move up only from there.
    size_t i = 0;
    while (i < count) {
      particles[i].age += dt;
      if (particles[i].age >= particles[i].lifetime) break;
      ++i;
    }
    if (i < count) {
      size_t kept = i;
      for (++i; i < count; ++i) {
        particles[i].age += dt;
        if (particles[i].age >= particles[i].lifetime) continue;
        particles[kept] = particles[i];
        firstSteps[kept] = firstSteps[i];
        ++kept;
      }
      particles_.resize(kept);
      firstStep_.resize(kept);
      if (particles_.empty()) steps_.clear();
    }
  }

  if (!playing_) {
    // Nothing alive and nothing to emit: no frame changes anything until Play.
    if (particles_.empty()) SetSleeping(true);
    return;
  }
  playTime_ += dt;
  emissionDebt_ += std::max(0.0f, emissionRate) * dt;
  const auto due = static_cast<int>(emissionDebt_);
  emissionDebt_ -= static_cast<float>(due);
  if (due > 0) Emit(due);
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
    firstStep_.push_back(static_cast<uint32_t>(steps_.size()));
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
