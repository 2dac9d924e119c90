#include "platform/scene/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/World.h"

namespace platform {
namespace {

// A small family of component types: searches by a base class, by an interface that is not
// a component, and by the exact type must all find the same things, asked in any order.
class Tool : public Component {
  SALON_COMPONENT(Tool)
};
class Scissors : public Tool {
  SALON_COMPONENT(Scissors)
};
class Comb : public Tool {
  SALON_COMPONENT(Comb)
};
class Shiny {
 public:
  virtual ~Shiny() = default;
};
class Mirror : public Component, public Shiny {
  SALON_COMPONENT(Mirror)
};
class Towel : public Component {
  SALON_COMPONENT(Towel)
};

TEST(ComponentTest, SearchesByBaseInterfaceAndExactTypeAgreeWhateverTheOrderOfQuestions) {
  World world;
  GameObject* station = world.Create("Station");
  Scissors* scissors = world.Create("Left", station)->AddComponent<Scissors>();
  Mirror* mirror = world.Create("Middle", station)->AddComponent<Mirror>();
  Towel* towel = world.Create("Right", station)->AddComponent<Towel>();
  // Made without MakeComponent, as code may do: still found by every search.
  auto* comb =
      static_cast<Comb*>(world.Create("Spare", station)->AddComponent(std::make_unique<Comb>()));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);  // the second round answers from what the first one learned
    EXPECT_EQ(world.FindObjectsOfType<Tool>(), (std::vector<Tool*>{scissors, comb}));
    EXPECT_EQ(world.FindObjectsOfType<Shiny>(), (std::vector<Shiny*>{mirror}));
    EXPECT_EQ(world.FindObjectsOfType<Towel>(), (std::vector<Towel*>{towel}));
    EXPECT_EQ(world.FindObjectsOfType<Comb>(), (std::vector<Comb*>{comb}));
    EXPECT_EQ(world.FindObjectsOfType<Component>().size(), 4u);
    EXPECT_EQ(scissors->Owner().GetComponent<Comb>(), nullptr);
    EXPECT_EQ(mirror->Owner().GetComponent<Tool>(), nullptr);
    EXPECT_EQ(mirror->Owner().GetComponent<Shiny>(), static_cast<Shiny*>(mirror));
    EXPECT_EQ(towel->As<Tool>(), nullptr);
    EXPECT_EQ(scissors->As<Tool>(), scissors);
  }
  // A second object of a known type is answered the same way.
  Scissors* more = world.Create("More")->AddComponent<Scissors>();
  EXPECT_EQ(world.FindObjectsOfType<Tool>(), (std::vector<Tool*>{scissors, comb, more}));
}

}  // namespace
}  // namespace platform
