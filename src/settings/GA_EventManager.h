// GA_EventManager: per-level play statistics in memory: setting toggles, turns and play time.
#pragma once

#include "core/Singleton.h"

namespace salon {

class GA_EventManager : public Singleton<GA_EventManager> {
  SALON_COMPONENT(GA_EventManager)
 public:
  // Set by OnLevelStart; until then Update adds nothing to playTime.
  bool gameStarted = false;
  // Awake sets this and hapticStatus to true, over any value from the scene; each later change
  // event flips the one it belongs to.
  bool soundStatus = true;
  bool hapticStatus = true;
  // Goes up by one per turnLeft event, so it counts events and not the angle turned.
  int32_t leftRotates = 0;
  int32_t rightRotates = 0;
  // The sum of frame times since the level started: 50 frames of 0.02 s make 1.
  float playTime = 0;
  int32_t levelEndGroundBalls = 0;
  int32_t levelEndLeftBalls = 0;
  bool dataSent = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("gameStarted", &GA_EventManager::gameStarted);
    f.Field("soundStatus", &GA_EventManager::soundStatus);
    f.Field("hapticStatus", &GA_EventManager::hapticStatus);
    f.Field("leftRotates", &GA_EventManager::leftRotates);
    f.Field("rightRotates", &GA_EventManager::rightRotates);
    f.Field("playTime", &GA_EventManager::playTime);
    f.Field("levelEndGroundBalls", &GA_EventManager::levelEndGroundBalls);
    f.Field("levelEndLeftBalls", &GA_EventManager::levelEndLeftBalls);
    f.Field("dataSent", &GA_EventManager::dataSent);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace salon
