#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/World.h"

namespace salon {
namespace {

using platform::GameObject;
using platform::World;

class TestDesk : public Singleton<TestDesk> {
  SALON_COMPONENT(TestDesk)
};

// Makes its world the current scene for as long as it lives, as a scene load does.
struct CurrentScene {
  World world;
  CurrentScene() { World::SetCurrent(&world); }
  ~CurrentScene() { World::SetCurrent(nullptr); }
};

TEST(SingletonTest, FindsTheScenesComponentRemembersItAndFindsAnotherOnceItIsGone) {
  auto scene = std::make_unique<CurrentScene>();
  World& world = scene->world;
  EXPECT_EQ(TestDesk::Instance(), nullptr);  // no desk yet: nothing to remember

  GameObject* early = world.Create("Early");
  TestDesk* first = world.Create("Late")->AddComponent<TestDesk>();
  EXPECT_EQ(TestDesk::Instance(), first);

  // A fresh search would now find this one first; the remembered one is kept.
  TestDesk* second = early->AddComponent<TestDesk>();
  EXPECT_EQ(TestDesk::Instance(), first);

  world.Destroy(first->Owner());
  world.FlushDestroyed(0);
  EXPECT_EQ(TestDesk::Instance(), second);

  // A new scene: the old scene's desk is gone with it, the new one is found.
  scene.reset();
  EXPECT_EQ(TestDesk::Instance(), nullptr);
  CurrentScene next;
  TestDesk* third = next.world.Create("Desk")->AddComponent<TestDesk>();
  EXPECT_EQ(TestDesk::Instance(), third);
}

TEST(SingletonTest, SkipsInactiveObjectsWhenSearching) {
  CurrentScene scene;
  GameObject* hidden = scene.world.Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<TestDesk>();
  TestDesk* shown = scene.world.Create("Shown")->AddComponent<TestDesk>();
  EXPECT_EQ(TestDesk::Instance(), shown);
}

}  // namespace
}  // namespace salon
