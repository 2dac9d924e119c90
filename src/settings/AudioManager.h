// AudioManager: the one place a sound effect is asked for, by its kind. The catalogue is set
// in the scene, one entry per kind at the position of the kind's value, each naming its
// sound file; muted, nothing plays. The manager also keeps the day's music going.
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
    // The moments of a day in the salon.
    Pickup = 9,         // a piece taken from the belt or from a dye machine
    Spray = 10,         // a dye machine starts colouring
    HairReady = 11,     // the coloured piece waits in the machine
    HandOver = 12,      // a customer is given a piece
    Happy = 13,         // a customer pleased with the new hair
    Sad = 14,           // a customer disappointed
    MoneyLand = 15,     // thrown money lands
    MoneyCollect = 16,  // each note that flies into the cash counter
    Trash = 17,         // a piece thrown into the bin lands
    Star = 18,          // each star of the success panel
  };
  SALON_ENUM_RANGE(Sounds, Button, Star)
  static constexpr int kSoundCount = 19;
  // The kind's name ("Win"), as requests are recorded.
  static const char* SoundName(Sounds sound);

  struct Audio {
    std::string clip;  // its sound file, "sounds/Win.json"
    Sounds type = Sounds::Button;
    float delay = 0;  // milliseconds a request waits before it is heard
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
  std::string music;  // the sound file of the music loop; empty: none

  template <class F>
  static void Declare(F& f) {
    f.Field("_audios", &AudioManager::_audios);
    f.Field("isMute", &AudioManager::isMute);
    f.Field("music", &AudioManager::music);
  }

  void Awake() override;
  void Start() override;

  // Asks for the effect of that kind (nothing while muted, nor for an entry whose playStatus
  // is off), at a playback speed (1 as made; 2 an octave up).
  void PlaySound(Sounds sound, float pitch = 1);
  // The same through the scene's manager, if it has one: the moments of play call this.
  static void Play(Sounds sound, float pitch = 1) {
    if (AudioManager* audio = Instance()) audio->PlaySound(sound, pitch);
  }
  // Sets the delay of the catalogue entry at the kind's position.
  void Delay(float delayTime, Sounds sound);
  void SetMute(bool mute);
};

}  // namespace salon
