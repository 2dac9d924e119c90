// EmojiController: two lists of emoji effects; plays one of a list at random. Scene bindings
// call it (clip events or controls).
#pragma once

#include <vector>

#include "platform/graphics/ParticleEffect.h"
#include "platform/scene/Component.h"

namespace salon {

class EmojiController : public platform::Component {
  SALON_COMPONENT(EmojiController)
 public:
  std::vector<platform::Ref<platform::ParticleEffect>> badEmojis;
  std::vector<platform::Ref<platform::ParticleEffect>> goodEmojis;

  template <class F>
  static void Declare(F& f) {
    f.Field("badEmojis", &EmojiController::badEmojis);
    f.Field("goodEmojis", &EmojiController::goodEmojis);
    f.Method("PlayGoodEmoji", &EmojiController::PlayGoodEmoji);
    f.Method("PlayBadEmoji", &EmojiController::PlayBadEmoji);
  }

  // The last entry of a list never plays (a single entry always does); an empty list plays
  // nothing.
  void PlayGoodEmoji();
  void PlayBadEmoji();

 private:
  static void PlayOne(const std::vector<platform::Ref<platform::ParticleEffect>>& list);
};

}  // namespace salon
