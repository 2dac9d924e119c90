/*
 * Turns the recent haptic and sound requests into a JSON object and registers it as a snapshot
 * section. Registration clears both histories first, so that requests from before it are not
 * reported; after that the section is built afresh each time the engine asks for it.
 */
#include "platform/app/FeedbackSnapshot.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/services/Audio.h"
#include "platform/services/Haptics.h"

namespace platform {

namespace {
// Times as the rest of the snapshot shows them: to the microsecond.
double SnapshotTime(double t) {
  return std::round(t * 1e6) / 1e6;
}

template <class Requests, class Describe>
Json Latest(const Requests& requests, size_t latest, Describe&& describe) {
  Json out = Json::array();
  // The size is compared first because an unsigned subtraction would wrap on a short history. With
  // 10 requests and latest 8, skip is 2 and entries 2 to 9 are written.
  const size_t skip = requests.size() > latest ? requests.size() - latest : 0;
  for (size_t i = skip; i < requests.size(); ++i) out.push_back(describe(requests[i]));
  return out;
}
}  // namespace

Json FeedbackSnapshot(size_t latest) {
  Json section = Json::object();
  section["haptics"] = Latest(Haptics::Recent(), latest, [](const HapticRequest& r) {
    return Json{{"t", SnapshotTime(r.time)}, {"type", HapticTypeName(r.type)}};
  });
  section["sounds"] = Latest(Audio::Recent(), latest, [](const SoundRequest& r) {
    return Json{{"t", SnapshotTime(r.time)}, {"kind", r.kind}, {"name", r.name}};
  });
  return section;
}

void AddFeedbackSnapshotSection(Engine& engine) {
  Haptics::ClearHistory();
  Audio::ClearHistory();
  engine.AddSnapshotSection("feedback", [] { return FeedbackSnapshot(); });
}

}  // namespace platform
