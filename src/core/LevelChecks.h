// LevelChecks: what a scene of the build needs to be played through. A level that lacks it
// would leave the day endless or empty: --validate names each problem, and the level logs it
// as an error when it starts.
#pragma once

#include <string>
#include <vector>

#include "platform/app/Engine.h"

namespace salon {

// The most customers a day may bring: more make a day no one plays to its end.
constexpr int32_t kMostCustomers = 50;

void CheckLevelCanFinish(const platform::World& scene, const std::string& file,
                         std::vector<platform::LoadError>& errors);

}  // namespace salon
