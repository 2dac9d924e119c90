// JsonReader: reads the JSON text of scenes, templates and asset libraries into a Json tree
// several times faster than the library's own parser, which a day start spends most of its
// time in. It gives exactly the tree the library would (the same value types, key order and
// duplicate keys kept at their first place with the last value) or, for any text it does
// not take at once (a malformed file, a byte order mark, very deep nesting), false: the
// caller then parses with the library, whose messages say what is wrong.
#pragma once

#include <string>

#include "platform/scene/Fields.h"

namespace platform {

bool ReadJsonFast(const std::string& text, Json& out);

}  // namespace platform
