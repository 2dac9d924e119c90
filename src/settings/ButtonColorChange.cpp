/*
 * Keeps a toggle's Image in step with its on/off flag.
 */
#include "settings/ButtonColorChange.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace salon {

using namespace platform;

void ButtonColorChange::Awake() {
  _button = Owner().GetComponent<Button>();
  Show(onSprite);
}

void ButtonColorChange::SwitchColor() {
  isOn = !isOn;
  Show(isOn ? onSprite : offSprite);
}

void ButtonColorChange::Show(const Ref<Sprite>& sprite) {
  // On an owner without an Image only the picture is skipped; isOn has still flipped.
  if (Image* image = Owner().GetComponent<Image>()) image->sprite = sprite;
}

}  // namespace salon
