#include "customers/EmojiController.h"

#include "platform/base/Random.h"

namespace salon {

void EmojiController::PlayGoodEmoji() {
  PlayOne(goodEmojis);
}

void EmojiController::PlayBadEmoji() {
  PlayOne(badEmojis);
}

void EmojiController::PlayOne(const std::vector<platform::Ref<platform::ParticleEffect>>& list) {
  if (list.empty()) return;
  // The draw has always left out the list's last entry; a single entry still plays.
  const int32_t count = static_cast<int32_t>(list.size());
  const int32_t index = count == 1 ? 0 : platform::Random::Range(0, count - 1);
  if (platform::ParticleEffect* effect = list[static_cast<size_t>(index)].Get()) effect->Play();
}

}  // namespace salon
