// FeedbackSnapshot: the "feedback" section of the engine's snapshots, with the latest haptic
// pulses and sound requests, so a headless run shows what the player would have felt and
// heard:
//   {"haptics": [{"t": 3.5, "type": "Success"}],
//    "sounds": [{"t": 3.5, "kind": 0, "name": "Button"}]}
#pragma once

#include <cstddef>

#include "platform/scene/Fields.h"

namespace platform {

class Engine;

inline constexpr size_t kFeedbackSnapshotLength = 8;

// The latest requests of each kind, oldest first.
Json FeedbackSnapshot(size_t latest = kFeedbackSnapshotLength);
// Starts the run's record afresh (game time starts again at 0) and adds the section to the
// engine's snapshots.
void AddFeedbackSnapshotSection(Engine& engine);

}  // namespace platform
