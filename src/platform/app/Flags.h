// Flags: the one table of the salon command line. Every flag is listed here with the values
// it takes and a line of help: the engine's own, the drawing hosts' and, added by the game
// before the command line is read, the game's and the bot's. ParseCommandLine (Runner.h)
// checks each argument against the table, so an unknown flag or a missing value is an
// error rather than ignored, and --help prints the table.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FlagInfo {
  std::string name;    // "--seed"
  std::string values;  // the values it takes, by name ("N", "KIND FILE"); empty for a switch
  std::string help;    // one line
  // How many values follow the flag (the words of values).
  size_t ValueCount() const;
};

// Adds flags of the game or of its tools to the table (a flag already there is replaced).
void AddFlags(const std::vector<FlagInfo>& flags);
// The whole table, the engine's flags first.
const std::vector<FlagInfo>& AllFlags();
// The flag of that name, or null.
const FlagInfo* FindFlag(const std::string& name);
// The one-line usage and the table, as --help prints them.
std::string FlagHelp();
// What a bad command line prints after its error.
inline constexpr const char* kUsageLine = "usage: salon [FLAGS]; salon --help lists the flags";

}  // namespace platform
