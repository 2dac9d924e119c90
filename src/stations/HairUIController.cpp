/*
 * Start draws a wish as a style number and a colour number, and turns the pair into one picture.
 * CompairHair later tests a delivered piece against those two stored numbers, so they must not
 * change while the customer waits. LateUpdate turns the bubble only after Start has set lookAt and
 * found a target, and skips the work while nothing has moved.
 */
#include "stations/HairUIController.h"

#include "core/Helper.h"
#include "platform/base/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Tween.h"
#include "stations/ColorManager.h"
#include "stations/HairManager.h"
#include "stations/WishPictures.h"

namespace salon {

namespace {
// Keeps one colour for each palette entry, with grey for an empty one, so that a position here is
// still the palette's colour index.
std::vector<platform::Color> PaletteColours(const ColorManager& palette) {
  std::vector<platform::Color> colours;
  for (const auto& material : palette.colors)
    colours.push_back(material ? material->color : platform::Color{0.5f, 0.5f, 0.5f, 1});
  return colours;
}
}  // namespace

void HairUIController::Start() {
  HairManager* styles = HairManager::Instance();
  ColorManager* palette = ColorManager::Instance();
  if (!styles || !palette) {
    Helper::LogError("HairUIController: the scene needs a HairManager and a ColorManager",
                     &Owner());
    return;
  }
  hairAmount = styles->GetHairAmount();
  colorIndex = palette->GetRandomColorIndex();
  hairIndex = styles->GetHairIndex();

  // A row holds one style in every palette colour. (Rows as long as the catalogue would
  // give a colour index at or beyond the catalogue size another style's picture.)
  const std::vector<platform::Color> colours = PaletteColours(*palette);
  const auto rowLength = static_cast<int64_t>(colours.size());
  if (hairs.empty()) hairs = WishPictures::Table(colours, hairAmount);
  // With 6 colours, style 3 in colour 2 is entry 2 + 3 * 6 = 20. The sum is done in 64 bits, so a
  // large style number cannot overflow it.
  const int64_t entry = static_cast<int64_t>(colorIndex) + hairIndex * rowLength;
  const bool known = colorIndex >= 0 && colorIndex < rowLength && hairIndex >= 0;
  // The order of the tests matters: known rules out negative indices before entry is cast to an
  // unsigned position. It also guards the colours lookup in the branch below.
  if (known && entry < static_cast<int64_t>(hairs.size()) && hairs[static_cast<size_t>(entry)]) {
    chosenSprite = hairs[static_cast<size_t>(entry)];
  } else if (known) {
    Helper::LogError("HairUIController: the picture table has no style " +
                         std::to_string(hairIndex) + " in colour " + std::to_string(colorIndex) +
                         "; drawing it",
                     &Owner());
    chosenSprite =
        WishPictures::Picture(hairIndex, colours[static_cast<size_t>(colorIndex)], colorIndex);
  } else {
    Helper::LogError("HairUIController: no picture for a wish without a colour", &Owner());
  }
  if (platform::Image* image = _image.Get())
    image->sprite = chosenSprite;
  else
    Helper::LogError("HairUIController: no _image to show the wish", &Owner());

  lookAt = true;
  if (platform::Camera* camera = platform::Camera::Main()) lookTarget = &camera->Owner();
}

void HairUIController::LateUpdate() {
  if (!lookAt) return;
  platform::GameObject* target = lookTarget.Get();
  if (!target) return;
  platform::GameObject& self = Owner();
  const platform::Vec3 from = self.Position(), to = target->Position();
  const platform::GameObject* parent = self.Parent();
  const platform::Quat parentTurn = parent ? parent->Rotation() : platform::Identity();
  // The bubble's present rotation is compared too, so if something else turns it, it is faced
  // again even though neither end has moved.
  if (faced_ && from == facing_.from && to == facing_.to && parentTurn == facing_.parentTurn &&
      self.LocalRotation() == facing_.turn)
    return;
  self.LookAt(to, platform::Vec3(0, 0, 1));
  faced_ = true;
  // The rotation is read back after LookAt, so the next frame compares against exactly what the
  // object holds.
  facing_ = {from, to, parentTurn, self.LocalRotation()};
}

// The parameters hide the fields of the same name; without this-> each would be compared with
// itself and every piece would match.
bool HairUIController::CompairHair(int32_t hairIndex, int32_t colorIndex) const {
  return hairIndex == this->hairIndex && colorIndex == this->colorIndex;
}

void HairUIController::CloseUI() {
  if (platform::GameObject* bubble = Owner().GetChild(0))
    platform::Tweens::Scale(*bubble, platform::Vec3(0, 0, 0), 0.25f)
        .SetEase(platform::Ease::InBack);
}

void HairUIController::OpenBadEmoji() {
  // Leaves before the draw, because an empty list has no index to pick.
  if (badEmojis.empty()) return;
  const auto pick =
      static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(badEmojis.size())));
  if (platform::ParticleEffect* emoji = badEmojis[pick].Get()) emoji->Play();
}

}  // namespace salon
