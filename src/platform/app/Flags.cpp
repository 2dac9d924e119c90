/*
 * Keeps the command line flags in one table that lookup, extension and the help text all read.
 * Flags added through AddFlags therefore show up in FindFlag and FlagHelp with no further step.
 * Additions belong before lookups, since FindFlag hands out pointers into the table.
 */
#include "platform/app/Flags.h"

#include <algorithm>

namespace platform {

namespace {
// The table is built on the first call, so AddFlags can be called even during static
// initialisation, and the built-in flags are in place before the first addition.
std::vector<FlagInfo>& Table() {
  static std::vector<FlagInfo> table = {
      {"--help", "", "print this list and exit"},
      {"--headless", "", "run without a window, frames of --dt seconds"},
      {"--validate", "", "check every scene and template, print one line per problem"},
      {"--bake-navmesh", "DIR", "store every level's navigation mesh in DIR for later runs"},
      {"--assets", "DIR", "the assets folder (default: the one installed with the game)"},
      {"--scene", "NAME|INDEX|FILE", "the scene to start in: a name, a build index or a file"},
      {"--seed", "N", "the random seed (headless runs use 1 unless given)"},
      {"--dt", "S", "the frame length of a headless run (default 1/60)"},
      {"--input", "FILE", "an input script to play"},
      {"--log", "FILE", "also write the log to FILE"},
      {"--snapshot", "FILE", "write snapshots of the scene to FILE"},
      {"--snapshot-at", "T1,T2,...", "the game times of the snapshots"},
      {"--data-dir", "DIR", "where the saved progress lives"},
      {"--max-time", "S", "stop after S seconds of game time"},
      {"--debug", "",
       "testers' controls: key S wins the day, F loses it, a 5 s press opens the levels"},
      {"--frame-times", "FILE", "write the microseconds of each frame's stages to FILE (CSV)"},
      {"--render", "", "draw offscreen in a headless run"},
      {"--size", "WxH", "the picture's or the window's size in pixels"},
      {"--screenshot", "FILE", "write the frame at --screenshot-at as a PNG"},
      {"--screenshot-at", "T", "the game time of the screenshot (default 0)"},
      {"--fullscreen", "", "the window covers the screen"},
      {"--no-vsync", "", "frames are not tied to the display"},
      {"--no-sound", "", "play without sound (headless runs never make any)"},
      {"--sound", "0|1", "0 plays without sound, as --no-sound (the page's ?sound=0)"},
      {"--render-sound", "KIND FILE",
       "write a sound of assets/sounds (Win, Pickup, music...) as a WAV"},
  };
  return table;
}
}  // namespace

// Counts the starts of words, so repeated or outer spaces add nothing: "KIND FILE" gives 2,
// "NAME|INDEX|FILE" gives 1 and an empty string 0.
size_t FlagInfo::ValueCount() const {
  size_t count = 0;
  bool inWord = false;
  for (const char c : values) {
    const bool space = c == ' ';
    if (!space && !inWord) ++count;
    inWord = !space;
  }
  return count;
}

// A replaced flag keeps its place in the table, and a new one goes to the end. When a name occurs
// twice in flags, the later entry wins. Appending can move the table's storage, which invalidates
// pointers from FindFlag.
void AddFlags(const std::vector<FlagInfo>& flags) {
  std::vector<FlagInfo>& table = Table();
  for (const FlagInfo& flag : flags) {
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const FlagInfo& f) { return f.name == flag.name; });
    if (it != table.end())
      *it = flag;
    else
      table.push_back(flag);
  }
}

const std::vector<FlagInfo>& AllFlags() {
  return Table();
}

const FlagInfo* FindFlag(const std::string& name) {
  for (const FlagInfo& flag : Table())
    if (flag.name == name) return &flag;
  return nullptr;
}

std::string FlagHelp() {
  std::string out = kUsageLine;
  out += "\n\n";
  // The width of the left column is the longest name plus, for a flag with values, a space and the
  // values. The loop below must build its text the same way, or the padding goes wrong.
  size_t width = 0;
  for (const FlagInfo& flag : Table())
    width = std::max(width, flag.name.size() + (flag.values.empty() ? 0 : flag.values.size() + 1));
  for (const FlagInfo& flag : Table()) {
    const size_t start = out.size();
    out.append("  ").append(flag.name);
    if (!flag.values.empty()) out.append(" ").append(flag.values);
    // Pads to the column's end, then leaves two spaces before the help. With a width of 24,
    // "--seed N" takes 8 characters and gets 16 spaces of padding. The count cannot go below zero,
    // because width is the maximum over these same flags.
    out.append(start + 2 + width - out.size(), ' ').append("  ").append(flag.help).append("\n");
  }
  return out;
}

}  // namespace platform
