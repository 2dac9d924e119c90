/*
 * Makes the station components known to the type registry and adds the scene checks to the engine.
 * Each check written here reads a scene it cannot change and appends one error per problem, naming
 * the file, the object's path and the field, so a single pass can report many mistakes. The
 * palette check measures its lists against the number of machines the level will use, while the
 * others look at the style catalogue and at how machines, zones and controllers are wired
 * together.
 */
#include "stations/StationTypes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneMarkers.h"
#include "platform/app/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "stations/CanvasPainter.h"
#include "stations/ColorManager.h"
#include "stations/DetectPlayer.h"
#include "stations/HairManager.h"
#include "stations/HairPainter.h"
#include "stations/HairPainterController.h"
#include "stations/HairUIController.h"
#include "stations/ZoneChecks.h"

namespace salon {

namespace {
using platform::LoadError;
using platform::World;

// Counts materials by identity, skipping empty entries: a list of A, A, empty, B gives 2. Two
// separate materials of the same colour count as two.
size_t DistinctMaterials(const std::vector<platform::Ref<platform::Material>>& list) {
  std::vector<const platform::Material*> seen;
  for (const auto& m : list)
    if (m && std::find(seen.begin(), seen.end(), m.Get()) == seen.end()) seen.push_back(m.Get());
  return seen.size();
}

// How many dye machines the level switches on: its amount, within the machines it has.
size_t ActiveMachines(const World& scene) {
  const auto controllers = scene.FindObjectsOfType<HairPainterController>(true);
  const auto managers = scene.FindObjectsOfType<GameManager>(true);
  // Zero makes both machine-count comparisons in CheckPalette pass, so a scene without a
  // controller or a manager gets no complaint about too few colours.
  if (controllers.empty() || managers.empty()) return 0;
  // The negative case is cut off before the cast to size_t, which would turn -1 into a huge count.
  // With 3 machines, an amount of 5 gives 3 and an amount of -1 gives 0.
  const int32_t amount = std::max(0, managers.front()->hairPainterAmount);
  return std::min(static_cast<size_t>(amount), controllers.front()->_hairPainters.size());
}

void CheckPalette(const World& scene, const std::string& file, std::vector<LoadError>& errors) {
  const size_t machines = ActiveMachines(scene);
  for (const ColorManager* palette : scene.FindObjectsOfType<ColorManager>(true)) {
    const std::string path = palette->Owner().Path();
    for (size_t i = 0; i < palette->colors.size(); ++i)
      if (!palette->colors[i])
        errors.push_back(
            {file, path, "ColorManager.colors", "entry " + std::to_string(i) + " is empty"});
    // Without manualColor the machines draw on the palette itself, so repeated materials do not
    // help: 4 entries with 3 distinct materials are too few for 4 machines. chosenColors is then
    // left unchecked.
    if (!palette->manualColor) {
      const size_t colours = DistinctMaterials(palette->colors);
      if (colours < machines)
        errors.push_back({file, path, "ColorManager.colors",
                          "has " + std::to_string(colours) + " distinct colours for " +
                              std::to_string(machines) + " dye machines; each needs its own"});
      continue;
    }
    // Only a list that is too short is an error; a longer one passes, but its extra entries must
    // still be palette colours.
    if (palette->chosenColors.size() < machines)
      errors.push_back({file, path, "ColorManager.chosenColors",
                        "lists " + std::to_string(palette->chosenColors.size()) + " colours for " +
                            std::to_string(machines) + " dye machines"});
    for (size_t i = 0; i < palette->chosenColors.size(); ++i) {
      const auto& chosen = palette->chosenColors[i];
      // An empty choice is ruled out first, since it could otherwise match an empty entry of the
      // palette and pass.
      const bool inPalette = chosen && std::find(palette->colors.begin(), palette->colors.end(),
                                                 chosen) != palette->colors.end();
      if (!inPalette)
        errors.push_back({file, path, "ColorManager.chosenColors",
                          "entry " + std::to_string(i) + " is not a palette colour"});
    }
  }
}

void CheckStyles(const World& scene, const std::string& file, std::vector<LoadError>& errors) {
  for (const HairManager* catalogue : scene.FindObjectsOfType<HairManager>(true)) {
    const std::string path = catalogue->Owner().Path();
    const int32_t styles = catalogue->GetHairAmount();
    // With no styles, the range 1..0 could not be met and each listed style would be reported, so
    // one error stands for them all.
    if (styles == 0) {
      errors.push_back({file, path, "HairManager.hairs", "the style catalogue is empty"});
      continue;
    }
    const int32_t amount = catalogue->hairAmount;
    if (amount < 1 || amount > styles)
      errors.push_back({file, path, "HairManager.hairAmount",
                        std::to_string(amount) + " is outside 1.." + std::to_string(styles)});
    std::vector<int32_t> seen;
    // With 5 styles, the list 2, 7, 2, 7 gives three errors: 7 is not in the catalogue, 2 is
    // listed twice, and 7 again is not in the catalogue. A style outside the range is never
    // reported as a repeat, because the range test comes first.
    for (const int32_t style : catalogue->choosenHair) {
      if (style < 0 || style >= styles)
        errors.push_back({file, path, "HairManager.choosenHair",
                          "style " + std::to_string(style) + " is not in the catalogue"});
      else if (std::find(seen.begin(), seen.end(), style) != seen.end())
        errors.push_back({file, path, "HairManager.choosenHair",
                          "style " + std::to_string(style) + " is listed twice"});
      seen.push_back(style);
    }
    const auto listed = static_cast<int32_t>(catalogue->choosenHair.size());
    // The list is judged by whether hairAmount covers the whole catalogue. With 5 styles, amount 5
    // needs at least one listed style, while amount 3 accepts an empty list or up to three styles
    // and rejects four.
    if (amount == styles && listed == 0)
      errors.push_back({file, path, "HairManager.choosenHair",
                        "must list the offered styles when hairAmount is the catalogue size"});
    else if (amount != styles && listed > amount)
      errors.push_back({file, path, "HairManager.choosenHair",
                        "lists more styles than hairAmount (" + std::to_string(amount) + ")"});
  }
}

// Checks each machine and zone by itself first, then the controllers' lists, and last whether each
// machine appears in one of those lists.
void CheckMachines(const World& scene, const std::string& file, std::vector<LoadError>& errors) {
  for (const HairPainter* machine : scene.FindObjectsOfType<HairPainter>(true)) {
    const std::string path = machine->Owner().Path();
    // These are minimum sizes: code that uses fixed positions needs entries 0 and 1 here, and 0 to
    // 2 of the effects. Whether the entries themselves are filled is not tested.
    if (machine->_renderers.size() < 2)
      errors.push_back({file, path, "HairPainter._renderers", "needs the two coloured parts"});
    if (machine->_particleSystems.size() < 3)
      errors.push_back({file, path, "HairPainter._particleSystems",
                        "needs the painting, finished and thrown-away effects"});
    if (!machine->_detectPlayer)
      errors.push_back({file, path, "HairPainter._detectPlayer", "is not set"});
    if (!machine->_canvasPainter)
      errors.push_back({file, path, "HairPainter._canvasPainter", "is not set"});
    if (!machine->hairTarget)
      errors.push_back({file, path, "HairPainter.hairTarget", "is not set"});
  }
  for (const DetectPlayer* zone : scene.FindObjectsOfType<DetectPlayer>(true)) {
    // Only the one marker this search returns is judged, and the Image must sit on the same object
    // as that marker.
    const auto* marker = zone->Owner().GetComponentInChildren<FillBarRef>(true);
    if (!marker || !marker->Owner().GetComponent<platform::Image>())
      errors.push_back({file, zone->Owner().Path(), "DetectPlayer",
                        "needs a fill bar: an Image marked FillBarRef below it"});
  }
  const auto controllers = scene.FindObjectsOfType<HairPainterController>(true);
  for (const auto* controller : controllers)
    for (size_t i = 0; i < controller->_hairPainters.size(); ++i)
      if (!controller->_hairPainters[i])
        errors.push_back({file, controller->Owner().Path(), "HairPainterController._hairPainters",
                          "entry " + std::to_string(i) + " is empty"});
  // A machine that no controller lists is never switched on nor coloured.
  if (controllers.empty()) return;
  for (const HairPainter* machine : scene.FindObjectsOfType<HairPainter>(true)) {
    // Being listed by any one controller is enough. Machines are matched by identity, so a
    // different machine with the same settings does not count.
    const bool listed = std::any_of(controllers.begin(), controllers.end(), [&](const auto* c) {
      return std::find(c->_hairPainters.begin(), c->_hairPainters.end(), machine) !=
             c->_hairPainters.end();
    });
    if (!listed)
      errors.push_back({file, machine->Owner().Path(), "HairPainter",
                        "is not in HairPainterController._hairPainters, so it never runs"});
  }
}
}  // namespace

// A new component type or check in this subsystem needs its own line here. The three checks above
// are local to this file, so these lines are the only way the engine can reach them.
void RegisterStationTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<DetectPlayer>();
  types.Register<ColorManager>();
  types.Register<HairPainter>();
  types.Register<CanvasPainter>();
  types.Register<HairPainterController>();
  types.Register<HairManager>();
  types.Register<HairUIController>();
  platform::AddSceneValidator(CheckPalette);
  platform::AddSceneValidator(CheckStyles);
  platform::AddSceneValidator(CheckMachines);
  platform::AddSceneValidator(CheckStationZones);
}

}  // namespace salon
