// TypeRegistry: every component type by name, with its factory, declared fields and
// scene-callable methods. Scene files, template copies, snapshots and scene bindings all go
// through it. Types are registered once at start-up (RegisterPlatformTypes and the game's
// own list), never by static initialisers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RefField.h"

namespace platform {

struct TypeInfo {
  std::string name;
  std::unique_ptr<Component> (*create)() = nullptr;
  void* (*cast)(Component*) = nullptr;
  const void* (*constCast)(const Component*) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(const std::string& field) const;
  const MethodInfo* FindMethod(const std::string& method) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <class T>
  void Register() {
    if (types_.count(T::kTypeName)) return;
    FieldBuilder<T> builder;
    T::Declare(builder);
    auto info = std::make_unique<TypeInfo>();
    info->name = T::kTypeName;
    info->create = []() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
    info->cast = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->constCast = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    info->fields = std::move(builder.Fields());
    info->methods = std::move(builder.Methods());
    types_[T::kTypeName] = std::move(info);
    byNameText_.clear();
  }

  const TypeInfo* Find(const std::string& name) const;
  // A component's type, looked up by the address of its type's name: every copy of an object
  // asks for each of its components, and the name's text is compared only once per address.
  const TypeInfo* Of(const Component& component) const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> types_;
  mutable std::unordered_map<const char*, const TypeInfo*> byNameText_;
};

// Registers the engine's own component types (camera, renderer, colliders, UI...).
void RegisterPlatformTypes();

}  // namespace platform
