/*
 * Makes Autoplayer known to the engine's shared type registry, in one call.
 */
#include "bot/BotTypes.h"

#include "bot/Autoplayer.h"
#include "platform/scene/TypeRegistry.h"

namespace salon {

void RegisterBotTypes() {
  platform::TypeRegistry::Get().Register<Autoplayer>();
}

}  // namespace salon
