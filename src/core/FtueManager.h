// FtueManager: marks the scene's first-time-user-experience holder.
#pragma once

#include "core/Singleton.h"

namespace salon {

class FtueManager : public Singleton<FtueManager> {
  SALON_COMPONENT(FtueManager)
};

}  // namespace salon
