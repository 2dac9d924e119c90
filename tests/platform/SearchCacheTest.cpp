// Searches by type are remembered per type: every change that can alter a type's answer
// must be seen by that type's search, and only by the searches it concerns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

class Brush : public Component {
  SALON_COMPONENT(Brush)
};
class RoundBrush : public Brush {
  SALON_COMPONENT(RoundBrush)
};
class Dryer : public Component {
  SALON_COMPONENT(Dryer)
};

// What a search must answer: a walk of the whole hierarchy, as it stands now.
template <class T>
std::vector<T*> Walked(const World& world, bool includeInactive) {
  std::vector<T*> found;
  for (GameObject* root : world.Roots())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
  return found;
}

// A small salon: two shelves of brushes, one shelf put away, and a dryer.
struct Salon {
  World world;
  GameObject* front = world.Create("Front");
  GameObject* back = world.Create("Back");
  GameObject* cupboard = world.Create("Cupboard");
  Brush* flat = world.Create("Flat", front)->AddComponent<Brush>();
  RoundBrush* round = world.Create("Round", back)->AddComponent<RoundBrush>();
  Brush* spare = world.Create("Spare", cupboard)->AddComponent<Brush>();
  Dryer* dryer = world.Create("Dryer", front)->AddComponent<Dryer>();
  // Searched before and after the cupboard is put away, as a running game's systems search
  // again and again: the searches go by the objects' masks from then on.
  Salon() {
    world.FindObjectsOfType<Brush>();
    cupboard->SetActive(false);
    world.FindObjectsOfType<Brush>();
  }
  static void Register() {
    TypeRegistry& types = TypeRegistry::Get();
    types.Register<Brush>();
    types.Register<RoundBrush>();
    types.Register<Dryer>();
  }
};

TEST(SearchCacheTest, EveryKindOfChangeShowsInTheNextSearch) {
  const std::pair<const char*, std::function<void(Salon&)>> changes[] = {
      {"a component added", [](Salon& s) { s.world.Create("New", s.back)->AddComponent<Brush>(); }},
      {"a derived type added", [](Salon& s) { s.front->AddComponent<RoundBrush>(); }},
      {"a component destroyed", [](Salon& s) { s.world.Destroy(*s.flat); }},
      {"a destroyed component gone",
       [](Salon& s) {
         s.world.Destroy(*s.round);
         s.world.FindObjectsOfType<Brush>();
         s.world.FlushDestroyed(0);
       }},
      {"an object destroyed",
       [](Salon& s) {
         s.world.Destroy(*s.back);
         s.world.FlushDestroyed(0);
       }},
      {"a shelf put away", [](Salon& s) { s.front->SetActive(false); }},
      {"a shelf taken out", [](Salon& s) { s.cupboard->SetActive(true); }},
      {"a brush moved into the cupboard", [](Salon& s) { s.flat->Owner().SetParent(s.cupboard); }},
      {"a brush moved behind another", [](Salon& s) { s.flat->Owner().SetParent(s.back); }},
      {"a shelf moved to the top", [](Salon& s) { s.back->SetParent(nullptr); }},
      {"a shelf copied", [](Salon& s) { s.world.Instantiate(*s.back); }},
      {"a copy placed under a shelf",
       [](Salon& s) { s.world.Instantiate(*s.back, Vec3(1), Identity(), s.front); }},
  };
  Salon::Register();
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Salon salon;
    // Asked first, so that the answers are remembered before the change.
    salon.world.FindObjectsOfType<Brush>();
    salon.world.FindObjectsOfType<Brush>(true);
    salon.world.FindObjectsOfType<RoundBrush>();
    change(salon);
    EXPECT_EQ(salon.world.FindObjectsOfType<Brush>(), Walked<Brush>(salon.world, false));
    EXPECT_EQ(salon.world.FindObjectsOfType<Brush>(true), Walked<Brush>(salon.world, true));
    EXPECT_EQ(salon.world.FindObjectsOfType<RoundBrush>(), Walked<RoundBrush>(salon.world, false));
    EXPECT_EQ(
        salon.world.FindFirstObjectOfType<Brush>(),
        Walked<Brush>(salon.world, false).empty() ? nullptr : Walked<Brush>(salon.world, false)[0]);
  }
}

TEST(SearchCacheTest, ChangesOneAfterAnotherShowInEverySearchBetween) {
  Salon salon;
  World& world = salon.world;
  auto expectWalked = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(world.FindObjectsOfType<Brush>(), Walked<Brush>(world, false));
    EXPECT_EQ(world.FindObjectsOfType<Brush>(true), Walked<Brush>(world, true));
  };
  expectWalked("nothing");
  // All within one frame: nothing is flushed between.
  GameObject* trolley = world.Create("Trolley", salon.back);
  Brush* added = world.Create("Tray", trolley)->AddComponent<Brush>();
  expectWalked("a brush added deep under a shelf");
  world.Destroy(*added);
  expectWalked("the brush destroyed");
  trolley->SetActive(false);
  world.Create("Tray", trolley)->AddComponent<Brush>();
  expectWalked("another one added to the trolley put away");
  trolley->SetActive(true);
  expectWalked("the trolley taken out");
  trolley->SetParent(&salon.dryer->Owner());
  expectWalked("the trolley moved under the dryer");
  salon.front->SetActive(false);
  salon.front->SetActive(true);
  expectWalked("the front put away and taken out");
  world.FlushDestroyed(0);
  expectWalked("the frame's end");
}

// A type asked for only now, of a salon built long before: its first search still finds
// every one, deep or shallow, and the next searches every later one.
class Comb : public Component {
  SALON_COMPONENT(Comb)
};

TEST(SearchCacheTest, ATypeSearchedForTheFirstTimeLateFindsEveryOne) {
  Salon::Register();
  TypeRegistry::Get().Register<Comb>();
  Salon salon;
  World& world = salon.world;
  Comb* deep = world.Create("Pocket", world.Create("Apron", salon.back))->AddComponent<Comb>();
  Comb* spare = salon.spare->Owner().AddComponent<Comb>();
  world.FindObjectsOfType<Brush>();
  EXPECT_EQ(world.FindObjectsOfType<Comb>(true), (std::vector<Comb*>{deep, spare}));
  Comb* later = world.Create("Drawer", salon.front)->AddComponent<Comb>();
  EXPECT_EQ(world.FindObjectsOfType<Comb>(), (std::vector<Comb*>{later, deep}));
  // A copy of the apron, comb and all, hung under the front shelf.
  world.Instantiate(*deep->Owner().Parent(), salon.front);
  const std::vector<Comb*> found = world.FindObjectsOfType<Comb>();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], later);
  EXPECT_TRUE(found[1]->Owner().IsChildOf(*salon.front));
  EXPECT_EQ(found[2], deep);
}

TEST(SearchCacheTest, ChangesOfOtherTypesLeaveASearchStanding) {
  Salon salon;
  const ObjectsOfType<Brush> before = salon.world.FindObjectsOfType<Brush>();
  salon.world.Create("Towel rail", salon.front)->AddComponent<Dryer>();
  salon.world.Destroy(*salon.dryer);
  salon.dryer->Owner().SetActive(false);
  // The same remembered list, not a new walk.
  EXPECT_TRUE(salon.world.FindObjectsOfType<Brush>().begin() == before.begin());
  salon.front->AddComponent<Brush>();
  EXPECT_FALSE(salon.world.FindObjectsOfType<Brush>().begin() == before.begin());
}

TEST(SearchCacheTest, AViewKeepsShowingWhatItFoundWhileTheSearchIsWorkedOutAgain) {
  Salon salon;
  const ObjectsOfType<Brush> view = salon.world.FindObjectsOfType<Brush>();
  std::vector<Brush*> seen;
  for (Brush* brush : view) {
    seen.push_back(brush);
    // Each new brush makes the next search walk again; the loop goes on over its own list.
    salon.world.Create("Extra", salon.back)->AddComponent<Brush>();
    EXPECT_EQ(salon.world.FindObjectsOfType<Brush>().size(), view.size() + seen.size());
  }
  EXPECT_EQ(seen, (std::vector<Brush*>{salon.flat, salon.round}));
  const std::vector<Brush*> copy = view;
  EXPECT_EQ(copy, seen);
}

}  // namespace
}  // namespace platform
