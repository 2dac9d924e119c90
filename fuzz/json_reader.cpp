// The quick JSON reader of scenes and templates against the library's parser: whatever the
// quick reader takes, the library must take too and read as the very same tree (values,
// types and key order); what it declines goes to the library anyway, so declining is fine.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/scene/JsonReader.h"

using platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Json quick;
  if (!platform::ReadJsonFast(text, quick)) return 0;
  const Json library = Json::parse(text, nullptr, false);
  if (library.is_discarded()) {
    std::fprintf(stderr, "the quick reader took a text the library refuses\n");
    std::abort();
  }
  if (quick != library) {
    std::fprintf(stderr, "the quick reader read %s, the library %s\n", quick.dump().c_str(),
                 library.dump().c_str());
    std::abort();
  }
  return 0;
}
