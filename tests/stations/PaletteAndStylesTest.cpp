// The palette's colours for the machines, the style catalogue's dealing and wishes, the wish
// bubble with its drawn pictures, and the checks that keep bad level data out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "StationFixture.h"
#include "platform/app/Engine.h"
#include "platform/base/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Image.h"
#include "stations/HairManager.h"
#include "stations/HairUIController.h"
#include "stations/WishPictures.h"

using namespace stationtest;

namespace {

// A bare world of objects made in code, on top of the station scene (for its palette and
// catalogue, camera and asset database).
class Bare : public StationRun {
 protected:
  // Everything made here joins the station scene and is stepped with it. A reference comes back so
  // that a component can be added in the same expression.
  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    return *run.Scene().Create(name, parent);
  }

  // The first colours of the scene's own palette, in its order. The count must not exceed what
  // that palette holds, since the end of the range is not checked; the largest asked for here is
  // six.
  std::vector<platform::Ref<platform::Material>> Palette(size_t count) {
    const auto& all = salon::ColorManager::Instance()->colors;
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
  }

  // The order of the returned list matters: Init hands out colours by position, and the tests
  // compare machine i with chosen colour i.
  std::vector<platform::Ref<HairPainter>> Machines(size_t count) {
    std::vector<platform::Ref<HairPainter>> machines;
    for (size_t i = 0; i < count; ++i)
      machines.push_back(Make("Machine" + std::to_string(i)).AddComponent<HairPainter>());
    return machines;
  }

  // Builds a catalogue of five styles, so valid indexes are 0 to 4. The amount and the list must
  // be set before the frame runs, because the start-up step reads them then. An empty list leaves
  // the choice of styles to that step, and an amount out of range is passed on as it is for
  // StyleAmount to check.
  salon::HairManager& Catalogue(int32_t hairAmount, std::vector<int32_t> listed = {}) {
    auto& catalogue = *Make("Catalogue").AddComponent<salon::HairManager>();
    for (int i = 0; i < 5; ++i) catalogue.hairs.push_back(&Make("Style" + std::to_string(i)));
    catalogue.hairAmount = hairAmount;
    catalogue.choosenHair = std::move(listed);
    run.RunFor(1.0 / 60.0);  // its start-up step picks the offered styles
    return catalogue;
  }

  // Searches every line of the run so far, the station scene's own included, for a part of a
  // message. A false answer therefore means nobody logged it, not just the object under test.
  bool Logged(const std::string& part) const {
    return std::any_of(run.lines.begin(), run.lines.end(), [&](const auto& line) {
      return line.message.find(part) != std::string::npos;
    });
  }
};

// The expected count is the smaller of colours and machines: 2 colours for 4 machines leave 2
// coloured and 2 off.
struct PaletteCase {
  const char* name;
  size_t colours;
  size_t machines;
  size_t coloured;  // machines left with a colour; the rest are switched off
};

// Bare is already a gtest fixture, so only the parameter interface is added to it.
class PaletteSetup : public Bare, public ::testing::WithParamInterface<PaletteCase> {};

}  // namespace

TEST_P(PaletteSetup, GivesEveryMachineItsOwnColourOrSwitchesItOff) {
  const PaletteCase& c = GetParam();
  // The colours are drawn at random, so one seed could pass by luck. Each round makes a fresh
  // palette and fresh machines for its seed.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    platform::Random::Seed(seed);
    auto& palette = *Make("Palette").AddComponent<salon::ColorManager>();
    palette.colors = Palette(c.colours);
    const auto machines = Machines(c.machines);
    palette.Init(machines);

    // A set drops repeats, so its size matching that of the list below proves no colour was given
    // twice.
    const std::set<int32_t> distinct(palette.chosenColorIndexes.begin(),
                                     palette.chosenColorIndexes.end());
    EXPECT_EQ(distinct.size(), c.coloured);
    EXPECT_EQ(palette.chosenColorIndexes.size(), c.coloured);
    for (size_t i = 0; i < machines.size(); ++i) {
      // Colours go to the machines from the front. In TooFewColours machines 0 and 1 stay on while
      // 2 and 3 are switched off.
      const bool on = i < c.coloured;
      EXPECT_EQ(machines[i]->Owner().ActiveSelf(), on);
      if (on) {
        EXPECT_EQ(machines[i]->colorIndex, palette.chosenColorIndexes[i]);
      }
    }
    // Random draws must stay among the chosen colours, since any other index belongs to no machine
    // here.
    for (int draw = 0; draw < 20; ++draw)
      EXPECT_TRUE(distinct.count(palette.GetRandomColorIndex()));
  }
  // The shortage is logged just when there are fewer colours than machines. One check after the
  // loop covers all the seeds.
  EXPECT_EQ(Logged("ColorManager: the palette has"), c.coloured < c.machines);
}

// The last argument turns each case's name into its test's name, so the names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Stations, PaletteSetup,
                         ::testing::Values(PaletteCase{"OneMachine", 6, 1, 1},
                                           PaletteCase{"ThreeOfSix", 6, 3, 3},
                                           PaletteCase{"AsManyAsColours", 4, 4, 4},
                                           PaletteCase{"TooFewColours", 2, 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The machines get positions in the palette, not in the designer's list: the first listed colour
// is palette entry 4, so machine 0 gets 4, and machine 1 gets 1. Init takes the colours it hands
// out off chosenColors, which leaves the third there.
TEST_F(Bare, DesignersColoursGoToTheMachinesInOrder) {
  auto& palette = *Make("Palette").AddComponent<salon::ColorManager>();
  palette.colors = Palette(6);
  palette.manualColor = true;
  palette.chosenColors = {palette.colors[4], palette.colors[1], palette.colors[2]};
  const auto machines = Machines(2);
  palette.Init(machines);
  EXPECT_EQ(machines[0]->colorIndex, 4);
  EXPECT_EQ(machines[1]->colorIndex, 1);
  ASSERT_EQ(palette.chosenColors.size(), 1u);  // the extra one is nobody's
  EXPECT_EQ(palette.chosenColors[0], palette.colors[2]);
}

// Three calls in a row must deal each offered style once, in whatever order. Sorting a pass makes
// it comparable with the offered list, which is itself kept sorted. Six passes show that the deal
// starts afresh each time the styles run out.
TEST_F(Bare, PiecesComeInPassesThroughTheOfferedStyles) {
  salon::HairManager& catalogue = Catalogue(3);
  ASSERT_EQ(catalogue.choosenHair.size(), 3u);
  EXPECT_TRUE(std::is_sorted(catalogue.choosenHair.begin(), catalogue.choosenHair.end()));
  for (int pass = 0; pass < 6; ++pass) {
    std::vector<int32_t> dealt;
    for (int i = 0; i < 3; ++i) dealt.push_back(catalogue.GetCustomersIndex());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, catalogue.choosenHair) << "pass " << pass;
  }
}

// Pieces and wishes come from separate calls, GetCustomersIndex and GetHairIndex. With a single
// style neither has a choice, so both must repeat it for as long as they are asked.
TEST_F(Bare, OneOfferedStyleIsEveryPieceAndEveryWish) {
  salon::HairManager& catalogue = Catalogue(1);
  ASSERT_EQ(catalogue.choosenHair.size(), 1u);
  const int32_t only = catalogue.choosenHair[0];
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(catalogue.GetCustomersIndex(), only);
    EXPECT_EQ(catalogue.GetHairIndex(), only);
  }
}

TEST_F(Bare, TwoOfferedStylesAreWishedEquallyOften) {
  salon::HairManager& catalogue = Catalogue(2, {});
  int first = 0;
  const int draws = 4000;
  // Each comparison adds 0 or 1. Over 4000 fair draws the share strays from 0.5 by about 0.008 as
  // a rule, so the 0.04 allowed is some five times that and a fair draw hardly ever fails.
  for (int i = 0; i < draws; ++i) first += catalogue.GetHairIndex() == catalogue.choosenHair[0];
  EXPECT_NEAR(first / static_cast<double>(draws), 0.5, 0.04);
}

struct AmountCase {
  const char* name;
  int32_t asked;
  int32_t used;
};

class StyleAmount : public Bare, public ::testing::WithParamInterface<AmountCase> {};

// The amount is held to 1..5 for the five styles: 0 and -2 become 1, and 9 becomes 5. The
// corrected value is written back to hairAmount, and a line is logged only when it had to change.
TEST_P(StyleAmount, IsKeptWithinTheCatalogue) {
  const AmountCase& c = GetParam();
  std::vector<int32_t> listed;
  // Only the case that ends at 5 passes a list, and it names the whole catalogue; the others leave
  // the choice to the start-up step.
  if (c.used == 5) listed = {0, 1, 2, 3, 4};
  salon::HairManager& catalogue = Catalogue(c.asked, listed);
  EXPECT_EQ(catalogue.hairAmount, c.used);
  EXPECT_EQ(catalogue.choosenHair.size(), static_cast<size_t>(c.used));
  EXPECT_EQ(Logged("HairManager: hairAmount"), c.asked != c.used);
}

INSTANTIATE_TEST_SUITE_P(Stations, StyleAmount,
                         ::testing::Values(AmountCase{"Zero", 0, 1}, AmountCase{"Negative", -2, 1},
                                           AmountCase{"AboveCatalogue", 9, 5},
                                           AmountCase{"Within", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bare, BubbleShowsTheWishedPictureAndFacesTheCamera) {
  GameObject& bubble = Make("Bubble");
  bubble.SetPosition(Vec3(2, 3, 4));
  GameObject& panel = Make("Panel", &bubble);
  auto* image = panel.AddComponent<platform::Image>();
  auto& wish = *bubble.AddComponent<salon::HairUIController>();
  wish._image = image;
  run.RunFor(2.0 / 60.0);

  const salon::ColorManager& palette = *salon::ColorManager::Instance();
  const salon::HairManager& catalogue = *salon::HairManager::Instance();
  EXPECT_EQ(wish.hairAmount, catalogue.GetHairAmount());
  EXPECT_NE(std::find(palette.chosenColorIndexes.begin(), palette.chosenColorIndexes.end(),
                      wish.colorIndex),
            palette.chosenColorIndexes.end());
  EXPECT_NE(std::find(catalogue.choosenHair.begin(), catalogue.choosenHair.end(), wish.hairIndex),
            catalogue.choosenHair.end());
  // The pictures lie style by style, with one entry per palette colour in each. With six colours,
  // colour 2 of style 3 is entry 2 + 3 * 6 = 20.
  const size_t entry = static_cast<size_t>(wish.colorIndex) +
                       static_cast<size_t>(wish.hairIndex) * palette.colors.size();
  ASSERT_LT(entry, wish.hairs.size());
  EXPECT_EQ(wish.chosenSprite, wish.hairs[entry]);
  EXPECT_EQ(image->sprite, wish.chosenSprite);
  // The style comes first and the colour second, and both must match: being one off in either is
  // refused.
  EXPECT_TRUE(wish.CompairHair(wish.hairIndex, wish.colorIndex));
  EXPECT_FALSE(wish.CompairHair(wish.hairIndex, wish.colorIndex + 1));
  EXPECT_FALSE(wish.CompairHair(wish.hairIndex + 1, wish.colorIndex));

  GameObject& camera = platform::Camera::Main()->Owner();
  // The bubble and the camera both move between the checks, so a bubble turned only once at the
  // start would fail. The dot product of two unit directions is 1 only when they point the same
  // way.
  for (const Vec3& spot : {Vec3(2, 3, 4), Vec3(-6, 1, 9)}) {
    bubble.SetPosition(spot);
    camera.SetPosition(camera.Position() + Vec3(1.5f, 0, 0));
    run.RunFor(1.0 / 60.0);
    const Vec3 toCamera = glm::normalize(camera.Position() - bubble.Position());
    EXPECT_NEAR(glm::dot(bubble.Forward(), toCamera), 1.0f, 1e-4f);
  }
}

TEST(WishPictures, EveryColourWearsItsOwnMarkAndEveryStyleItsOwnShape) {
  // The same colour with different marks, and different styles, must never look alike, so a
  // wish can be read without telling hues apart.
  const platform::Color grey{0.5f, 0.5f, 0.5f, 1};
  // Kept as strings: the pixels compared as bytes.
  auto picture = [&](int32_t style, int32_t mark) {
    const std::vector<uint8_t> pixels = salon::WishPictures::Draw(style, grey, mark);
    return std::string(pixels.begin(), pixels.end());
  };
  // Equal pictures fall together in a set, so six marks and seven shapes are counted only if no
  // two are alike. One style is held while the marks vary, and one mark while the styles do.
  std::set<std::string> marks, shapes;
  for (int32_t mark = 0; mark < 6; ++mark) marks.insert(picture(0, mark));
  for (int32_t style = 0; style < 7; ++style) shapes.insert(picture(style, 0));
  EXPECT_EQ(marks.size(), 6u);
  EXPECT_EQ(shapes.size(), 7u);
}

TEST(StationData, ValidationRejectsLevelsThatCouldNotBeSetUp) {
  testsupport::GameRun registered;  // the game's types and checks
  testsupport::TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/Bad.json"]})");
  assets.Write("materials/m.json",
               R"({"Red": {"color": "#ff0000"}, "Blue": {"color": "#0000ff"}})");
  // Three faults in one level: two colours for three machines, three styles asked of a catalogue
  // of two, and a listed style 7 where only 0 and 1 exist. All must be reported in one go, so the
  // checks cannot stop at the first.
  assets.Write("scenes/Bad.json", R"({"objects": [
    {"name": "Managers", "components": {
      "GameManager": {"hairPainterAmount": 3},
      "HairPainterController": {"_hairPainters": ["M0", "M1", "M2"]},
      "ColorManager": {"colors": ["@Red", "@Blue"]},
      "HairManager": {"hairs": ["M0", "M1"], "hairAmount": 3, "choosenHair": [0, 7]}}},
    {"name": "M0", "components": {"HairPainter": {}}},
    {"name": "M1", "components": {"HairPainter": {}}},
    {"name": "M2", "components": {"HairPainter": {}}}]})");
  const std::string report = assets.PathOf("report.txt");
  FILE* out = std::fopen(report.c_str(), "w");
  ASSERT_NE(out, nullptr);
  platform::ValidateAssets(assets.Path(), out);
  // Closed before it is read back, since buffered text may not have reached the file until then.
  std::fclose(out);
  const std::string text = testsupport::TempDir::ReadFile(report);
  // Each message is searched for by itself, so the order of the report and any further lines in it
  // do not matter.
  EXPECT_NE(text.find("ColorManager.colors: has 2 distinct colours for 3 dye machines"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("HairManager.hairAmount: 3 is outside 1..2"), std::string::npos) << text;
  EXPECT_NE(text.find("HairManager.choosenHair: style 7 is not in the catalogue"),
            std::string::npos)
      << text;
}

// Colours tell apart by more than hue: each palette colour wears its index's pattern, as
// the wish pictures draw it, on the machines of that colour (pieces: DyeMachineTest).
TEST(Palette, EachColourWearsThePatternOfItsIndexOnItsMachines) {
  testsupport::GameRun run("Level10");
  run.RunFor(0.1);
  const auto* palette = salon::ColorManager::Instance();
  ASSERT_NE(palette, nullptr);
  std::set<int> patterns;
  for (size_t i = 0; i < palette->colors.size(); ++i) {
    const auto pattern = static_cast<int>(palette->colors[i]->pattern);
    // The pattern repeats once the index reaches kPatterns. The count after the loop asks for as
    // many patterns as colours, so a palette longer than kPatterns fails there.
    EXPECT_EQ(pattern, static_cast<int>(i) % salon::WishPictures::kPatterns);
    patterns.insert(pattern);
  }
  EXPECT_EQ(patterns.size(), palette->colors.size());
  for (const HairPainter* machine : run.Scene().FindObjectsOfType<HairPainter>()) {
    const auto* tank = machine->_renderers[0]->SharedMaterial();
    // The pointers are compared, not the colours: the tank must wear the palette's own material,
    // which brings the pattern checked above with it.
    EXPECT_EQ(tank, palette->GetMaterial(machine->colorIndex)) << machine->Owner().Name();
  }
}
