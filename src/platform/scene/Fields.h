// Declared fields: each component (and each plain struct kept in a component's list) names
// its fields once, in a static Declare function:
//
//   template <class F> static void Declare(F& f) {
//     f.Field("steadyTime", &DetectPlayer::steadyTime);
//     f.Method("Release", &DetectPlayer::Release);   // callable from scene bindings
//   }
//
// That one declaration serves loading from scene and template files, template copies (with
// references inside the copied tree remapped) and snapshots. FieldTraits<T> says how one
// field type is read, written and copied.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/EnumRange.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace platform {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;
class Asset;

// What reading a field needs from the loader.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual void Error(const std::string& message) = 0;
  // Resolves an object path once every object of the file exists; assign gets the target
  // and returns an error text, or empty on success. slot is the storage assign writes to:
  // a later value read into the same slot replaces this one.
  virtual void DeferObject(const void* slot, const std::string& path,
                           std::function<std::string(GameObject*)> assign) = 0;
  // slot has just been given a value of its own; references deferred into it are dropped.
  virtual void Assigned(const void* slot) { (void)slot; }
  // A list is read into storage of its own and kept only when every item is valid. The
  // references deferred while it is read live and die with that storage: EndList(scope,
  // false) drops them, EndList(scope, true) drops those of the list's earlier contents.
  virtual size_t BeginList(const void* list) {
    (void)list;
    return 0;
  }
  virtual void EndList(size_t scope, bool kept) {
    (void)scope;
    (void)kept;
  }
  // The template prototype named by an asset reference ("@name"), or null.
  virtual GameObject* FindTemplate(const std::string& name) = 0;
  // An asset of any kind by name, or null.
  virtual Asset* FindAsset(const std::string& name) = 0;
};

// What writing a field (snapshots) needs.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  // The JSON that names a reference target: a path, an asset name, or null.
  virtual Json RefName(const Object* target) = 0;
};

// What copying a field needs: targets inside the copied tree map to their copies.
class FieldCopier {
 public:
  virtual ~FieldCopier() = default;
  virtual Object* Remap(Object* original) = 0;
};

template <class T, class = void>
struct FieldTraits;  // specialised per field type below

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<bool(void* owner, const Json&, FieldReader&)> read;
  std::function<Json(const void* owner, FieldWriter&)> write;
  std::function<void(const void* from, void* to, FieldCopier&)> copy;
};

struct MethodInfo {
  std::string name;
  std::function<void(void* owner)> call;
};

// Collects the declarations of class C.
template <class C>
class FieldBuilder {
 public:
  template <class T, class Base>
  FieldBuilder& Field(const char* name, T Base::*member) {
    T C::*m = member;
    fields_.push_back(FieldInfo{name, FieldTraits<T>::Name(),
                                [m](void* owner, const Json& j, FieldReader& r) {
                                  return FieldTraits<T>::Read(j, static_cast<C*>(owner)->*m, r);
                                },
                                [m](const void* owner, FieldWriter& w) {
                                  return FieldTraits<T>::Write(static_cast<const C*>(owner)->*m, w);
                                },
                                [m](const void* from, void* to, FieldCopier& c) {
                                  FieldTraits<T>::Copy(static_cast<const C*>(from)->*m,
                                                       static_cast<C*>(to)->*m, c);
                                }});
    return *this;
  }
  template <class Base>
  FieldBuilder& Method(const char* name, void (Base::*method)()) {
    void (C::*m)() = method;
    methods_.push_back(MethodInfo{name, [m](void* owner) { (static_cast<C*>(owner)->*m)(); }});
    return *this;
  }

  std::vector<FieldInfo>& Fields() { return fields_; }
  std::vector<MethodInfo>& Methods() { return methods_; }

 private:
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

// Reads a JSON object into the declared fields of one instance; unknown keys are errors.
bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& j,
                FieldReader& reader, const std::string& what);
Json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, FieldWriter& writer);
void CopyFields(const std::vector<FieldInfo>& fields, const void* from, void* to,
                FieldCopier& copier);

// The declarations of a plain struct, built once.
template <class S>
const std::vector<FieldInfo>& StructFields() {
  static const std::vector<FieldInfo> fields = [] {
    FieldBuilder<S> builder;
    S::Declare(builder);
    return builder.Fields();
  }();
  return fields;
}

// ---------------------------------------------------------------------------------------
// Field types

template <>
struct FieldTraits<bool> {
  static const char* Name() { return "bool"; }
  static bool Read(const Json& j, bool& v, FieldReader& r) {
    if (!j.is_boolean()) return r.Error("expected true or false"), false;
    v = j.get<bool>();
    return true;
  }
  static Json Write(const bool& v, FieldWriter&) { return v; }
  static void Copy(const bool& from, bool& to, FieldCopier&) { to = from; }
};

template <>
struct FieldTraits<int32_t> {
  static const char* Name() { return "int"; }
  static bool Read(const Json& j, int32_t& v, FieldReader& r) {
    if (!j.is_number_integer()) return r.Error("expected a whole number"), false;
    const auto value = j.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return r.Error("number out of range for a 32-bit integer"), false;
    v = static_cast<int32_t>(value);
    return true;
  }
  static Json Write(const int32_t& v, FieldWriter&) { return v; }
  static void Copy(const int32_t& from, int32_t& to, FieldCopier&) { to = from; }
};

// Numbers the world can hold: finite and within +-1e6. Larger ones (a floor scaled by 1e30, a
// radius of 2^31) break navigation and physics, so they never leave the loader.
constexpr double kLargestNumber = 1e6;
// The number j holds, when it is one in that range.
bool NumberInRange(const Json& j, float& out);
// What is wrong with j as such a number ("expected a number", "... is out of range").
std::string NumberProblem(const Json& j);

template <>
struct FieldTraits<float> {
  static const char* Name() { return "float"; }
  static bool Read(const Json& j, float& v, FieldReader& r) {
    float value = 0;
    if (!NumberInRange(j, value)) return r.Error(NumberProblem(j)), false;
    v = value;
    return true;
  }
  static Json Write(const float& v, FieldWriter&) { return v; }
  static void Copy(const float& from, float& to, FieldCopier&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
  static const char* Name() { return "text"; }
  static bool Read(const Json& j, std::string& v, FieldReader& r) {
    if (!j.is_string()) return r.Error("expected a text"), false;
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, FieldWriter&) { return v; }
  static void Copy(const std::string& from, std::string& to, FieldCopier&) { to = from; }
};

// Vectors are JSON arrays of numbers.
template <int N, class V>
struct VectorFieldTraits {
  static bool Read(const Json& j, V& v, FieldReader& r) {
    if (!j.is_array() || j.size() != N)
      return r.Error("expected an array of " + std::to_string(N) + " numbers"), false;
    V value = v;
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number())
        return r.Error("expected an array of " + std::to_string(N) + " numbers"), false;
      if (!NumberInRange(j[i], value[i])) return r.Error(NumberProblem(j[i])), false;
    }
    v = value;
    return true;
  }
  static Json Write(const V& v, FieldWriter&) {
    Json out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(v[i]);
    return out;
  }
  static void Copy(const V& from, V& to, FieldCopier&) { to = from; }
};
template <>
struct FieldTraits<Vec2> : VectorFieldTraits<2, Vec2> {
  static const char* Name() { return "vec2"; }
};
template <>
struct FieldTraits<Vec3> : VectorFieldTraits<3, Vec3> {
  static const char* Name() { return "vec3"; }
};
template <>
struct FieldTraits<Vec4> : VectorFieldTraits<4, Vec4> {
  static const char* Name() { return "vec4"; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static const char* Name() { return "color"; }
  static bool Read(const Json& j, Color& v, FieldReader& r);
  static Json Write(const Color& v, FieldWriter&) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void Copy(const Color& from, Color& to, FieldCopier&) { to = from; }
};

// Enumerations are their integer values, within the range each declares (EnumRange.h).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enum"; }
  static bool Read(const Json& j, E& v, FieldReader& r) {
    constexpr EnumBounds bounds = SalonEnumRange(E{});
    if (!j.is_number_integer()) return r.Error("expected the value's number"), false;
    const auto value = j.get<int64_t>();
    if (value < bounds.first || value > bounds.last)
      return r.Error("value " + std::to_string(value) + " is not one of " +
                     std::to_string(bounds.first) + ".." + std::to_string(bounds.last)),
             false;
    v = static_cast<E>(value);
    return true;
  }
  static Json Write(const E& v, FieldWriter&) { return static_cast<int64_t>(v); }
  static void Copy(const E& from, E& to, FieldCopier&) { to = from; }
};

// Lists are JSON arrays.
template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string Name() { return std::string("list of ") + FieldTraits<T>::Name(); }
  static bool Read(const Json& j, std::vector<T>& v, FieldReader& r) {
    if (!j.is_array()) return r.Error("expected a list"), false;
    // Read aside and kept only whole: an invalid item leaves the earlier list. The swap hands
    // the items' storage over unmoved, so references deferred into it still find them.
    std::vector<T> items(j.size());
    const size_t scope = r.BeginList(&v);
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) ok = FieldTraits<T>::Read(j[i], items[i], r) && ok;
    r.EndList(scope, ok);
    if (ok) v.swap(items);
    return ok;
  }
  static Json Write(const std::vector<T>& v, FieldWriter& w) {
    Json out = Json::array();
    for (const T& item : v) out.push_back(FieldTraits<T>::Write(item, w));
    return out;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, FieldCopier& c) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], c);
  }
};

// Plain structs that declare their own fields are JSON objects.
template <class S, class = void>
struct HasDeclare : std::false_type {};
template <class S>
struct HasDeclare<S, std::void_t<decltype(S::template Declare<FieldBuilder<S>>)>> : std::true_type {
};

template <class S>
struct FieldTraits<S, std::enable_if_t<HasDeclare<S>::value && !std::is_base_of_v<Object, S>>> {
  static const char* Name() { return "record"; }
  static bool Read(const Json& j, S& v, FieldReader& r) {
    return ReadFields(StructFields<S>(), &v, j, r, "record");
  }
  static Json Write(const S& v, FieldWriter& w) { return WriteFields(StructFields<S>(), &v, w); }
  static void Copy(const S& from, S& to, FieldCopier& c) {
    CopyFields(StructFields<S>(), &from, &to, c);
  }
};

}  // namespace platform
