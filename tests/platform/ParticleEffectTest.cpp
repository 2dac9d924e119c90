#include "platform/graphics/ParticleEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

constexpr double kFrame = 1.0 / 50.0;

class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffectTest() {
    World::SetCurrent(&world);
    Time::Reset();
  }
  ~ParticleEffectTest() override { World::SetCurrent(nullptr); }

  // An effect set up before it wakes, as a scene file would.
  ParticleEffect* Effect(const std::function<void(ParticleEffect&)>& setup) {
    GameObject* object = world.Create("Effect");
    object->SetActive(false);
    auto* effect = object->AddComponent<ParticleEffect>();
    effect->emissionRate = 0;
    effect->looping = false;
    setup(*effect);
    object->SetActive(true);
    return effect;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Time::BeginFrame(kFrame);
      world.RunStarts();
      world.RunUpdate();
    }
  }

  World world;
};

TEST_F(ParticleEffectTest, ABurstEmitsItsCountAtPlayAndEachDiesAtItsLifetime) {
  ParticleEffect* effect = Effect([](ParticleEffect& e) {
    e.burstCount = 12;
    e.startLifetime = 0.49f;
    e.duration = 0.2f;
  });
  ASSERT_EQ(effect->Particles().size(), 12u);
  Frames(24);  // 0.48 s
  EXPECT_EQ(effect->Particles().size(), 12u);
  EXPECT_FALSE(effect->IsPlaying());  // the duration is over, the particles are not
  EXPECT_TRUE(effect->IsAlive());
  Frames(1);  // 0.5 s, past their 0.49 s
  EXPECT_TRUE(effect->Particles().empty());
  EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticleEffectTest, EmissionRateSpreadsParticlesOverTheDurationAndLoopsBurstAgain) {
  struct RateCase {
    bool looping;
    int frames;
    size_t expected;
  };
  // 20 per second for a 0.5 s duration, a burst of 3, particles living long enough to count.
  const RateCase cases[] = {{false, 25, 3 + 10}, {false, 100, 3 + 10}, {true, 60, 3 + 24 + 3 + 3}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.looping ? "looping" : "once");
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
      e.burstCount = 3;
      e.emissionRate = 20;
      e.duration = 0.5f;
      e.startLifetime = 10;
    });
    effect->looping = c.looping;
    Frames(c.frames);
    EXPECT_NEAR(static_cast<double>(effect->Particles().size()), static_cast<double>(c.expected),
                1.0);
    world.Destroy(effect->Owner());
    world.FlushDestroyed(0);
  }
}

TEST_F(ParticleEffectTest, ParticlesLiveInWorldSpaceFallAndFade) {
  ParticleEffect* effect = Effect([](ParticleEffect& e) {
    e.burstCount = 5;
    e.startLifetime = 1;
    e.startSpeed = 0;
    e.gravity = {0, -10, 0};
    e.SetStartColor({1, 0.5f, 0, 0.8f});
  });
  effect->Owner().SetPosition({100, 0, 0});  // the emitter moves on; its particles stay
  Frames(25);                                // half their life
  for (const Particle& p : effect->Particles()) {
    EXPECT_NEAR(p.position.x, 0, 1e-4f);
    EXPECT_LT(p.position.y, -1.0f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);  // the hue stays; only alpha fades by default
    EXPECT_NEAR(p.color.a, 0.4f, 1e-4f);
  }
}

TEST_F(ParticleEffectTest, ParticlesReadNowAndThenFlyAsParticlesReadEveryFrame) {
  // Two effects that emit alike (no speed, no spread): one is read every frame, the other
  // only now and then, across a change of gravity and of the fade, a new burst and deaths.
  // Read seldom enough, the other keeps more frames than it may, with particles younger than
  // them all or one older.
  struct ReadCase {
    float lifetime;
    int every;  // frames between reads of the other
  };
  for (const ReadCase c : {ReadCase{0.45f, 17}, ReadCase{0.45f, 260}, ReadCase{20, 260}}) {
    SCOPED_TRACE(testing::Message() << c.lifetime << " s, read every " << c.every);
    auto setup = [&c](ParticleEffect& e) {
      e.burstCount = 3;
      e.emissionRate = 20;
      e.looping = true;
      e.duration = 0.3f;
      e.startLifetime = c.lifetime;
      e.startSpeed = 0;
      e.gravity = {0, -10, 0};
    };
    ParticleEffect* watched = Effect(setup);
    ParticleEffect* unwatched = Effect(setup);
    auto expectSame = [&](int frame) {
      const std::vector<Particle>& a = watched->Particles();
      const std::vector<Particle>& b = unwatched->Particles();
      ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
      for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << "frame " << frame << ", particle " << i;
        EXPECT_EQ(a[i].velocity, b[i].velocity) << "frame " << frame << ", particle " << i;
        EXPECT_EQ(a[i].color.a, b[i].color.a) << "frame " << frame << ", particle " << i;
        EXPECT_EQ(a[i].age, b[i].age) << "frame " << frame << ", particle " << i;
      }
    };
    for (int frame = 1; frame <= 400; ++frame) {
      if (frame == 40)
        for (ParticleEffect* e : {watched, unwatched}) e->gravity = {2, 5, 0};
      if (frame == 60)
        for (ParticleEffect* e : {watched, unwatched}) e->endColor = {1, 1, 1, 0.5f};
      Frames(1);
      watched->Particles();
      if (frame % c.every == 0 || frame == 400) expectSame(frame);
      if (frame == 17 && c.every == 17) {
        // The first burst, 17 steps of 0.02 s falling at 10 m/s2 from rest.
        const float fallen = 10 * 0.02f * 0.02f * 17 * 18 / 2;
        EXPECT_NEAR(unwatched->Particles().front().position.y, -fallen, 1e-4f);
      }
    }
    EXPECT_FALSE(unwatched->Particles().empty());
    for (ParticleEffect* e : {watched, unwatched}) world.Destroy(e->Owner());
    world.FlushDestroyed(0);
  }
}

TEST_F(ParticleEffectTest, EachParticleDiesAtItsOwnLifetimeAndTheRestKeepTheirOrder) {
  ParticleEffect* effect = Effect([](ParticleEffect& e) {
    e.burstCount = 3;
    e.startLifetime = 0.5f;
    e.duration = 0.01f;
  });
  // Three bursts living 0.5 s, 0.1 s and 0.3 s, told apart by their velocities.
  auto velocities = [&] {
    std::vector<Vec3> found;
    for (const Particle& p : effect->Particles()) found.push_back(p.velocity);
    return found;
  };
  for (const float lifetime : {0.1f, 0.3f}) {
    effect->startLifetime = lifetime;
    effect->Play();
  }
  const std::vector<Vec3> all = velocities();
  ASSERT_EQ(all.size(), 9u);
  auto bursts = [&](std::initializer_list<int> which) {
    std::vector<Vec3> expected;
    for (const int burst : which)
      expected.insert(expected.end(), all.begin() + 3 * burst, all.begin() + 3 * burst + 3);
    return expected;
  };
  Frames(6);  // 0.12 s: the middle burst has gone
  EXPECT_EQ(velocities(), bursts({0, 2}));
  Frames(10);  // 0.32 s: the last one too
  EXPECT_EQ(velocities(), bursts({0}));
  Frames(10);
  EXPECT_TRUE(velocities().empty());
  // Played again after lying idle, it ages and dies as the first time.
  Frames(5);
  effect->startLifetime = 0.09f;
  effect->Play();
  Frames(4);
  ASSERT_EQ(effect->Particles().size(), 3u);
  EXPECT_FLOAT_EQ(effect->Particles()[0].age, 4 * static_cast<float>(kFrame));
  Frames(1);
  EXPECT_TRUE(effect->Particles().empty());
}

TEST_F(ParticleEffectTest, DeactivatingStopsAndClearsAndReactivatingPlaysAgain) {
  ParticleEffect* effect = Effect([](ParticleEffect& e) {
    e.burstCount = 4;
    e.emissionRate = 50;
    e.looping = true;
  });
  Frames(5);
  EXPECT_GT(effect->Particles().size(), 4u);
  effect->Owner().SetActive(false);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_TRUE(effect->Particles().empty());
  effect->Owner().SetActive(true);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->Particles().size(), 4u);

  effect->Stop();
  const size_t alive = effect->Particles().size();
  Frames(5);
  EXPECT_EQ(effect->Particles().size(), alive);  // no more come, the live ones stay
}

TEST_F(ParticleEffectTest, AnEffectWithNothingLeftSleepsUntilPlayedAgain) {
  ParticleEffect* effect = Effect([](ParticleEffect& e) {
    e.burstCount = 4;
    e.startLifetime = 0.1f;
    e.duration = 0.1f;
  });
  Frames(1);
  EXPECT_FALSE(effect->Sleeping());
  Frames(10);  // the burst has died and the duration is over
  EXPECT_FALSE(effect->IsAlive());
  EXPECT_TRUE(effect->Sleeping());
  effect->Play();
  EXPECT_FALSE(effect->Sleeping());
  EXPECT_EQ(effect->Particles().size(), 4u);
  Frames(6);
  EXPECT_EQ(effect->Particles().size(), 0u);  // aged and gone: it was updated again
}

TEST_F(ParticleEffectTest, EffectsNeverDrawFromTheGamesRandomNumbers) {
  Random::Seed(99);
  const float untouched = Random::Value();
  Random::Seed(99);
  Effect([](ParticleEffect& e) {
    e.burstCount = 50;
    e.emissionRate = 100;
    e.shapeRadius = 1;
    e.looping = true;
  });
  Frames(10);
  EXPECT_EQ(Random::Value(), untouched);
}

}  // namespace
}  // namespace platform
