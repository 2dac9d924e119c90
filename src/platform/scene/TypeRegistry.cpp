/*
 * Finds component types by name and their fields and methods by a plain search in declared order,
 * with null for whatever is not found.
 */
#include "platform/scene/TypeRegistry.h"

namespace platform {

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
  for (const MethodInfo& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Of(const Component& component) const {
  const char* const name = component.TypeName();
  if (auto it = byNameText_.find(name); it != byNameText_.end()) return it->second;
  const TypeInfo* type = Find(name);
  // A miss is remembered as null too; Register clears this map, so a type registered later is
  // still found.
  byNameText_.emplace(name, type);
  return type;
}

}  // namespace platform
