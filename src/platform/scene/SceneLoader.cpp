/*
 * Turns JSON text into a tree of objects in a World, in two passes. Builder walks the JSON,
 * creating or copying objects, posing them and handing component fields to their readers along
 * with FileReader. Object references met on the way are queued in FileReader, because their
 * targets may stand later in the text, so ResolveAll must run after the last Build. Both classes
 * add to the caller's error list, and FileReader's current object and field label the entries, so
 * At has to come before Error.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <functional>

#include "platform/base/Files.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

namespace {

// Reads fields for one file, remembering where it is for the error messages, and resolves
// object references once the whole file has been built.
class FileReader : public FieldReader {
 public:
  FileReader(AssetDatabase& assets, std::string file, World& world, GameObject* templateRoot,
             std::vector<LoadError>& errors)
      : assets_(assets),
        file_(std::move(file)),
        world_(world),
        templateRoot_(templateRoot),
        errors_(errors) {}

  // A template's root is known only once Build returns, so it is set between Build and ResolveAll.
  // While it is null, Resolve searches the whole world by path.
  void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
  void At(std::string object, std::string field) {
    object_ = std::move(object);
    field_ = std::move(field);
  }

  void Error(const std::string& message) override {
    errors_.push_back({file_, object_, field_, message});
  }

  // The component whose fields are read now: deferred references die with it.
  void SetOwner(Component* owner) { owner_ = owner; }

  void DeferObject(const void* slot, const std::string& path,
                   std::function<std::string(GameObject*)> assign) override {
    Assigned(slot);
    deferred_.push_back({path, std::move(assign), object_, field_, owner_, slot, scope_});
  }

  // Scope is part of the match because a list's storage can be freed and its address used again by
  // another reading; without it, an unrelated reference could be dropped.
  void Assigned(const void* slot) override {
    for (Deferred& d : deferred_)
      if (d.slot == slot && d.scope == scope_) d.live = false;
  }

  // The returned number is an index into scopes_ and must be handed back to EndList. The first
  // list opened in a component's field gets 1 with parent 0; a list inside it gets 2 with parent
  // 1.
  size_t BeginList(const void* list) override {
    scopes_.push_back({scope_, list, true});
    scope_ = scopes_.size() - 1;
    return scope_;
  }

  void EndList(size_t scope, bool kept) override {
    if (scope >= scopes_.size()) return;
    scope_ = scopes_[scope].parent;
    if (!kept) {
      // Flagging this one scope is enough to drop references in lists nested inside it too, since
      // ScopeLive checks the parents.
      scopes_[scope].live = false;
      return;
    }
    // The list's earlier contents are gone, with whatever was deferred into them.
    for (size_t i = 1; i < scopes_.size(); ++i)
      if (i != scope && scopes_[i].parent == scope_ && scopes_[i].list == scopes_[scope].list)
        scopes_[i].live = false;
  }

  GameObject* FindTemplate(const std::string& name) override {
    return assets_.Template(name, errors_);
  }

  Asset* FindAsset(const std::string& name) override { return assets_.Find(name); }
  std::vector<LoadError>& Errors() { return errors_; }

  void ResolveAll() {
    for (Deferred& d : deferred_) {
      // Only references whose storage still stands are written.
      if (!d.live || !d.owner || !ScopeLive(d.scope)) continue;
      GameObject* target = Resolve(d.path);
      // Puts back the labels from when the reference was read, as the reader has since moved on to
      // other fields.
      object_ = d.object;
      field_ = d.field;
      if (!target) {
        Error("\"" + d.path + "\" does not name an object of this file");
        continue;
      }
      const std::string problem = d.assign(target);
      if (!problem.empty()) Error(problem);
    }
    deferred_.clear();
    scopes_.resize(1);
    scope_ = 0;
  }

 private:
  // Climbs the parents and stops at scope 0 without testing it. If scope 1 is dead, scope 2 inside
  // it counts as dead even though its own flag is still true.
  bool ScopeLive(size_t scope) const {
    for (; scope != 0; scope = scopes_[scope].parent)
      if (!scopes_[scope].live) return false;
    return true;
  }

  // In a template "." or an empty path means the root, and "./Seat" is looked up as "Seat" from
  // there. In a scene the path goes to the world unchanged.
  GameObject* Resolve(const std::string& path) const {
    if (templateRoot_) {
      if (path == "." || path.empty()) return templateRoot_;
      const std::string relative = path.rfind("./", 0) == 0 ? path.substr(2) : path;
      return templateRoot_->Find(relative);
    }
    return world_.FindByPath(path);
  }

  struct Deferred {
    std::string path;
    std::function<std::string(GameObject*)> assign;
    std::string object, field;
    // ResolveAll skips an entry whose owner is empty, so SetOwner has to precede any DeferObject.
    Ref<Component> owner;
    const void* slot;
    size_t scope;
    bool live = true;
  };
  // The storage of one reading of a list; 0 is the components' own fields.
  struct Scope {
    size_t parent;
    const void* list;
    bool live;
  };
  AssetDatabase& assets_;
  std::string file_;
  World& world_;
  GameObject* templateRoot_;
  std::vector<LoadError>& errors_;
  std::vector<Deferred> deferred_;
  std::vector<Scope> scopes_{Scope{0, nullptr, true}};
  size_t scope_ = 0;
  Ref<Component> owner_;
  std::string object_, field_;
};

class Builder {
 public:
  Builder(AssetDatabase& assets, World& world, FileReader& reader)
      : assets_(assets), world_(world), reader_(reader) {}

  // The where text labels problems until the object has a path of its own. Null is returned only
  // for JSON that is not an object or that nests too deep; with other problems the object is still
  // made.
  GameObject* Build(const Json& j, GameObject* parent, const std::string& where) {
    if (parent && DepthOf(*parent) >= kDeepestNesting) {
      ErrorAt(where, "children",
              "objects nest deeper than " + std::to_string(kDeepestNesting) + " levels");
      return nullptr;
    }
    if (!j.is_object()) {
      reader_.At(where, "-");
      reader_.Error("expected an object");
      return nullptr;
    }
    static const char* const known[] = {"name",  "template",   "active",   "position", "rotation",
                                        "scale", "components", "children", "overrides"};
    GameObject* object = nullptr;
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string())
        name = it->get<std::string>();
      else
        ErrorAt(where, "name", "expected a text");
    }
    if (auto it = j.find("template"); it != j.end()) {
      // The object does not exist yet, but its problems still name where it would be.
      const std::string here = name.empty() ? where : (parent ? parent->Path() + "/" + name : name);
      // Anything but text becomes an empty string, which fails the length test below, as a bare
      // "@" does.
      const std::string ref = it->is_string() ? it->get<std::string>() : std::string();
      if (ref.size() < 2 || ref[0] != '@') {
        ErrorAt(here, "template", "expected \"@TemplateName\"");
      } else if (GameObject* prototype = assets_.Template(ref.substr(1), reader_.Errors())) {
        object = world_.Instantiate(*prototype, parent);
        if (!name.empty()) object->SetName(name);
      } else {
        ErrorAt(here, "template", "no template named \"" + ref.substr(1) + "\"");
      }
    }
    // Also reached when the template could not be used: a plain object takes its place, so the
    // pose, components and children are still read and checked. A nameless one is called "?".
    if (!object) {
      if (name.empty()) {
        ErrorAt(where, "name", "an object needs a name");
        name = "?";
      }
      object = world_.Create(name, parent);
    }
    const std::string path = object->Path();
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool isKnown = false;
      for (const char* key : known) isKnown = isKnown || it.key() == key;
      if (!isKnown) ErrorAt(path, it.key(), "unknown key");
    }
    if (j.contains("overrides") && !j.contains("template"))
      ErrorAt(path, "overrides", "only a template copy takes overrides");
    // The order matters: overrides come after the object's own components and so win where both
    // set the same field, and children come last, so an override path cannot reach objects listed
    // under "children".
    ApplyPose(*object, j, path);
    if (auto it = j.find("components"); it != j.end()) ApplyComponents(*object, *it, path);
    if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(*object, *it, path);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        ErrorAt(path, "children", "expected a list of objects");
      } else {
        // The "?" stands in until the child's own name is known. A child that yields null is left
        // out and its siblings are still built.
        for (const Json& child : *it) Build(child, object, path + "/?");
      }
    }
    return object;
  }

 private:
  // Deeper trees would overflow the stack of every walk over the hierarchy.
  static constexpr int kDeepestNesting = 256;

  static int DepthOf(const GameObject& object) {
    int depth = 1;
    for (const GameObject* at = object.Parent(); at; at = at->Parent()) ++depth;
    return depth;
  }

  void ErrorAt(const std::string& object, const std::string& field, const std::string& message) {
    reader_.At(object, field);
    reader_.Error(message);
  }

  bool ReadVec3(const Json& j, Vec3& out, const std::string& object, const std::string& field) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number()) {
      ErrorAt(object, field, "expected an array of 3 numbers");
      return false;
    }
    // Filled first and copied to out only when all three numbers pass, so a bad third number
    // leaves out unchanged.
    Vec3 v;
    for (int i = 0; i < 3; ++i)
      if (!NumberInRange(j[i], v[i])) {
        ErrorAt(object, field, NumberProblem(j[i]));
        return false;
      }
    out = v;
    return true;
  }

  // A key that is missing or rejected leaves the current value alone, which lets a template copy
  // or an override change the position and keep the copied rotation and scale.
  void ApplyPose(GameObject& object, const Json& j, const std::string& path) {
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        object.SetActive(it->get<bool>());
      else
        ErrorAt(path, "active", "expected true or false");
    }
    Vec3 v;
    if (auto it = j.find("position"); it != j.end() && ReadVec3(*it, v, path, "position"))
      object.SetLocalPosition(v);
    if (auto it = j.find("rotation"); it != j.end() && ReadVec3(*it, v, path, "rotation"))
      object.SetLocalEulerAngles(v);
    // One number scales all axes, so 2 becomes (2, 2, 2). A number out of range gets its own
    // branch; otherwise it would reach ReadVec3 and be reported as a missing array.
    if (auto it = j.find("scale"); it != j.end()) {
      float s = 1;
      if (it->is_number() && NumberInRange(*it, s))
        object.SetLocalScale(Vec3(s));
      else if (it->is_number())
        ErrorAt(path, "scale", NumberProblem(*it));
      else if (ReadVec3(*it, v, path, "scale"))
        object.SetLocalScale(v);
    }
  }

  void ApplyComponents(GameObject& object, const Json& j, const std::string& path) {
    if (!j.is_object()) {
      ErrorAt(path, "components", "expected {\"TypeName\": {fields}, ...}");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const TypeInfo* type = TypeRegistry::Get().Find(it.key());
      if (!type) {
        ErrorAt(path, it.key(), "unknown component type");
        continue;
      }
      // A component the object already has, as in a template copy, is updated rather than doubled.
      // The loop does not stop at the first match, so with several of one type the last is used.
      Component* component = nullptr;
      for (const auto& c : object.Components())
        if (c->TypeName() == type->name) component = c.get();
      if (!component) component = object.AddComponent(type->create());
      if (!it->is_object()) {
        ErrorAt(path, it.key(), "expected an object of fields");
        continue;
      }
      // Set before any field is read, so that each reference deferred by these fields is tied to
      // this component.
      reader_.SetOwner(component);
      for (auto field = it->begin(); field != it->end(); ++field) {
        reader_.At(path, it.key() + "." + field.key());
        if (field.key() == "enabled") {
          if (field->is_boolean())
            component->SetEnabled(field->get<bool>());
          else
            reader_.Error("expected true or false");
          continue;
        }
        const FieldInfo* info = type->FindField(field.key());
        if (!info) {
          reader_.Error("unknown field");
          continue;
        }
        info->read(type->cast(component), *field, reader_);
      }
    }
  }

  void ApplyOverrides(GameObject& object, const Json& j, const std::string& path) {
    if (!j.is_object()) {
      ErrorAt(path, "overrides", "expected {\"child/path\": {...}, ...}");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      GameObject* target = object.Find(it.key());
      const std::string targetPath = path + "/" + it.key();
      if (!target) {
        ErrorAt(path, "overrides", "the template has no object \"" + it.key() + "\"");
        continue;
      }
      if (!it->is_object()) {
        ErrorAt(targetPath, "-", "expected an object");
        continue;
      }
      // Keys such as "name" or "children" are reported, but do not keep the entry's valid keys
      // from being applied.
      for (auto key = it->begin(); key != it->end(); ++key) {
        const std::string& k = key.key();
        if (k != "active" && k != "position" && k != "rotation" && k != "scale" &&
            k != "components")
          ErrorAt(targetPath, k, "unknown key for an override");
      }
      ApplyPose(*target, *it, targetPath);
      if (auto c = it->find("components"); c != it->end())
        ApplyComponents(*target, *c, target->Path());
    }
  }

  AssetDatabase& assets_;
  World& world_;
  FileReader& reader_;
};

// Notes where a parse fails, without exceptions (the browser build has none).
struct ErrorFinder : nlohmann::json_sax<Json> {
  // The number of bytes read when the parse failed, so the failing byte is at index position - 1;
  // 0 means no position was recorded.
  size_t position = 0;
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string&,
                   const nlohmann::detail::exception& error) override {
    position = at;
    // The token handed over is the lexer's whole read buffer ("\"Chair\",}"), not the
    // offending character; the library's own text says what was found and what was expected.
    const std::string what = error.what();
    const size_t dash = what.find(" - ");
    message = dash == std::string::npos ? what : what.substr(dash + 3);
    return false;
  }
};

}  // namespace

bool SceneLoader::ParseJson(const std::string& text, const std::string& file, Json& out,
                            std::vector<LoadError>& errors) {
  // A false here is not yet an error: the library parse below has the final say, and its discarded
  // value marks malformed text.
  if (ReadJsonFast(text, out)) return true;
  out = Json::parse(text, nullptr, false);
  if (!out.is_discarded()) return true;
  // Find where it broke, for a message a designer can act on.
  ErrorFinder finder;
  (void)Json::sax_parse(text, &finder);
  const size_t at = std::min(finder.position > 0 ? finder.position - 1 : 0, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  errors.push_back({file, "-", "-",
                    "malformed JSON at line " + std::to_string(line) + ", column " +
                        std::to_string(column) + (finder.message.empty() ? "" : ": ") +
                        finder.message});
  return false;
}

bool SceneLoader::LoadScene(const std::string& relativePath, World& world,
                            std::vector<LoadError>& errors) {
  std::string text;
  if (!Files::ReadText(assets_.PathOf(relativePath), text)) {
    errors.push_back({relativePath, "-", "-", "cannot read the scene file"});
    return false;
  }
  return LoadSceneText(text, relativePath, world, errors);
}

// False means the text could not be used at all. Once the objects list is found the result is true
// even if single objects failed, so callers must look at errors as well.
bool SceneLoader::LoadSceneText(const std::string& text, const std::string& relativePath,
                                World& world, std::vector<LoadError>& errors) {
  Json j;
  if (!ParseJson(text, relativePath, j, errors)) return false;
  FileReader reader(assets_, relativePath, world, nullptr, errors);
  Builder builder(assets_, world, reader);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    errors.push_back({relativePath, "-", "objects", "a scene file is {\"objects\": [...]}"});
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") errors.push_back({relativePath, "-", it.key(), "unknown key"});
  for (const Json& object : j["objects"]) builder.Build(object, nullptr, "-");
  reader.ResolveAll();
  return true;
}

GameObject* SceneLoader::LoadTemplate(const std::string& relativePath, World& prototypes,
                                      std::vector<LoadError>& errors) {
  std::string text;
  if (!Files::ReadText(assets_.PathOf(relativePath), text)) {
    errors.push_back({relativePath, "-", "-", "cannot read the template file"});
    return nullptr;
  }
  return LoadTemplateText(text, relativePath, prototypes, errors);
}

GameObject* SceneLoader::LoadTemplateText(const std::string& text, const std::string& relativePath,
                                          World& prototypes, std::vector<LoadError>& errors) {
  Json j;
  if (!ParseJson(text, relativePath, j, errors)) return nullptr;
  FileReader reader(assets_, relativePath, prototypes, nullptr, errors);
  Builder builder(assets_, prototypes, reader);
  GameObject* root = builder.Build(j, nullptr, "-");
  // The root is null when the JSON is not an object; Build then stopped before reading a
  // component, so no reference is waiting.
  reader.SetTemplateRoot(root);
  reader.ResolveAll();
  return root;
}

}  // namespace platform
