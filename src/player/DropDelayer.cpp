#include "player/DropDelayer.h"

#include "core/Helper.h"
#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Bind.h"

namespace salon {

using namespace platform;

void DropDelayer::OnPoint() {
  if (UIManager* ui = UIManager::Instance()) ui->gameStartLock = true;
  isPointing = true;
}

void DropDelayer::OutPoint() {
  Log::Info("OutPoint 1");
  isPointing = false;
  // The lock outlives the release a moment, so the same release cannot start the level.
  StartRoutine(Helper::InvokeAction(
      [] {
        Log::Info("OutPoint 2");
        if (UIManager* ui = UIManager::Instance()) ui->gameStartLock = false;
      },
      0.01f));
}

}  // namespace salon
