/*
 * Enters the platform's own components into the shared TypeRegistry and ties two asset types to
 * their folders, in one straight pass with no condition and no result. The components go in by
 * template argument alone, while Material and Sprite go to AssetDatabase with a folder name. A new
 * platform type needs both its header in the list below and a line of its own in the function.
 */
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/Sky.h"
#include "platform/graphics/Sprite.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Pulse.h"
#include "platform/scene/ScalePulse.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenAnimation.h"

namespace platform {

void RegisterPlatformTypes() {
  // A reference, so that the Register calls below reach the one shared registry and not a local
  // copy.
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
  types.Register<Sky>();
  types.Register<MeshRenderer>();
  types.Register<Canvas>();
  types.Register<RectTransform>();
  types.Register<Image>();
  types.Register<Text>();
  types.Register<Button>();
  types.Register<PointerEvents>();
  types.Register<Dropdown>();
  types.Register<Joystick>();
  types.Register<SafeArea>();
  // asset libraries, by folder under assets/
  AssetDatabase::RegisterType<Material>("materials");
  // The name is relative to the assets folder, so sprites stands for assets/sprites.
  AssetDatabase::RegisterType<Sprite>("sprites");
}

}  // namespace platform
