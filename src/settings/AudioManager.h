// AudioManager: the one place a sound effect is asked for, by its kind. The catalogue is set
// in the scene, one entry per kind at the position of the kind's value; muted, nothing plays.
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

namespace salon {

class AudioManager : public Singleton<AudioManager> {
  SALON_COMPONENT(AudioManager)
 public:
  enum class Sounds {
    Button = 0,
    Win = 1,
    Fail = 2,
    CubePop = 3,
    Multiply = 4,
    BallSurface = 5,
    BallDrop = 6,
    Count = 7,
    NegativeMultiply = 8,
  };

  struct Audio {
    std::string clip;
    Sounds type = Sounds::Button;
    float delay = 0;
    bool playStatus = true;

    template <class F>
    static void Declare(F& f) {
      f.Field("clip", &Audio::clip);
      f.Field("type", &Audio::type);
      f.Field("delay", &Audio::delay);
      f.Field("playStatus", &Audio::playStatus);
    }
  };

  std::vector<Audio> _audios;
  bool isMute = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("_audios", &AudioManager::_audios);
    f.Field("isMute", &AudioManager::isMute);
  }

  // Asks for the effect of that kind (nothing while muted).
  void PlaySound(Sounds sound);
  // Sets the delay of the catalogue entry at the kind's position.
  void Delay(float delayTime, Sounds sound);
  void SetMute(bool mute);
};

}  // namespace salon
