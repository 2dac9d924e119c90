/*
 * Enters the platform's component types in the type registry and ties two asset types to their
 * folders. The program's main function calls it first, before the game's own types are registered
 * and before the platform is initialised and the command line is read.
 */
#include "platform/Animator.h"
#include "platform/Assets.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CapsuleCollider.h"
#include "platform/CharacterMover.h"
#include "platform/Dropdown.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshObstacle.h"
#include "platform/NavMeshSurface.h"
#include "platform/ParticleEffect.h"
#include "platform/PointerEvents.h"
#include "platform/Pulse.h"
#include "platform/RectTransform.h"
#include "platform/ScalePulse.h"
#include "platform/SphereCollider.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/TweenAnimation.h"
#include "platform/TypeRegistry.h"

namespace platform {

void RegisterPlatformTypes() {
  // The registry lets code find a component's type and methods at run time. A clip event of the
  // Animator, for example, looks up its receiver's method by name here and passes over a component
  // whose type has no entry.
  TypeRegistry& types = TypeRegistry::Get();
  types.Register<Pulse>();
  types.Register<ScalePulse>();
  types.Register<TweenAnimation>();
  // physics and effects
  types.Register<BoxCollider>();
  types.Register<SphereCollider>();
  types.Register<CapsuleCollider>();
  types.Register<CharacterMover>();
  types.Register<ParticleEffect>();
  // navigation and animation
  types.Register<NavMeshSurface>();
  types.Register<NavMeshObstacle>();
  types.Register<NavMeshAgent>();
  types.Register<Animator>();
  // view and UI
  types.Register<Camera>();
  types.Register<Light>();
  types.Register<MeshRenderer>();
  types.Register<Canvas>();
  types.Register<RectTransform>();
  types.Register<Image>();
  types.Register<Text>();
  types.Register<Button>();
  types.Register<PointerEvents>();
  types.Register<Dropdown>();
  types.Register<Joystick>();
  // asset libraries, by folder under assets/
  AssetDatabase::RegisterType<Material>("materials");
  // Materials and sprites are assets and not components, so they go to AssetDatabase with a folder
  // name instead of into the registry.
  AssetDatabase::RegisterType<Sprite>("sprites");
}

}  // namespace platform
