/*
 * Runs a list of declared fields over an untyped owner to read, write or copy it, and holds the
 * number and colour parsing that field types share. Problems go to the FieldReader, while the
 * returned bool tells the caller whether the whole value was valid.
 */
#include "platform/scene/Fields.h"

#include <cmath>
#include <cstdlib>

namespace platform {

bool NumberInRange(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double value = j.get<double>();
  // Checked as a double, before narrowing. NaN needs the isfinite test, since it compares false
  // with the limit. On failure out keeps its value.
  if (!std::isfinite(value) || std::abs(value) > kLargestNumber) return false;
  out = static_cast<float>(value);
  return true;
}

std::string NumberProblem(const Json& j) {
  // Meant for a value NumberInRange has refused: it does not test the range itself.
  if (!j.is_number()) return "expected a number";
  return "number " + j.dump() + " is out of range (-1000000 to 1000000)";
}

bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& j,
                FieldReader& reader, const std::string& what) {
  if (!j.is_object()) {
    reader.Error("expected an object of fields for " + what);
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields)
      if (f.name == it.key()) field = &f;
    if (!field) {
      reader.Error("unknown field \"" + it.key() + "\" of " + what);
      ok = false;
      continue;
    }
    // The read stands before "&& ok" so that it still runs after an earlier failure and one pass
    // reports every bad field. Fields read successfully stay written even when the result is
    // false.
    ok = field->read(owner, it.value(), reader) && ok;
  }
  return ok;
}

Json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, FieldWriter& writer) {
  Json out = Json::object();
  for (const FieldInfo& field : fields) out[field.name] = field.write(owner, writer);
  return out;
}

void CopyFields(const std::vector<FieldInfo>& fields, const void* from, void* to,
                FieldCopier& copier) {
  // Both pointers must be of the class the fields were declared for, as the field functions cast
  // them back from void.
  for (const FieldInfo& field : fields) field.copy(from, to, copier);
}

namespace {
bool HexByte(const std::string& text, size_t at, float& out) {
  if (at + 2 > text.size()) return false;
  char* end = nullptr;
  const std::string pair = text.substr(at, 2);
  const long value = std::strtol(pair.c_str(), &end, 16);
  // Rejects a pair in which strtol stops early, such as "8g". A full pair like "80" is 128, giving
  // 128 / 255, about 0.502.
  if (!end || *end != '\0') return false;
  out = static_cast<float>(value) / 255.0f;
  return true;
}
}  // namespace

bool FieldTraits<Color>::Read(const Json& j, Color& v, FieldReader& r) {
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    // Parsed into a local, so a bad digit late in the text leaves v untouched. With six digits,
    // alpha keeps Color's default.
    Color c;
    const bool ok = text.size() >= 7 && text[0] == '#' && (text.size() == 7 || text.size() == 9) &&
                    HexByte(text, 1, c.r) && HexByte(text, 3, c.g) && HexByte(text, 5, c.b) &&
                    (text.size() == 7 || HexByte(text, 7, c.a));
    if (!ok) return r.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
    v = c;
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    return r.Error("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\""), false;
  // Alpha starts at 1 for three-number arrays: [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return r.Error("colour components are numbers in 0..1"), false;
    if (!NumberInRange(j[i], parts[i])) return r.Error(NumberProblem(j[i])), false;
  }
  v = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

}  // namespace platform
