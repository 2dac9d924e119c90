#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/TestSupport.h"

namespace platform {
namespace {

// Names come relative to the folder asked for, with '/' between folders, sorted, however
// the folder is named: with a trailing slash, or through a symbolic link to it.
TEST(FilesTest, ListNamesFilesBelowTheFolderAskedFor) {
  testsupport::TempDir dir;
  dir.Write("assets/sounds/Pickup.json", "{}");
  dir.Write("assets/sounds/music/Day.json", "{}");
  dir.Write("assets/sounds/music/deep/Night.json", "{}");
  dir.Write("assets/sounds/readme.txt", "-");
  std::filesystem::create_directory_symlink(dir.PathOf("assets"), dir.PathOf("linked"));
  const std::vector<std::string> expected = {"Pickup.json", "music/Day.json",
                                             "music/deep/Night.json"};
  for (const std::string& folder :
       {dir.PathOf("assets/sounds"), dir.PathOf("assets/sounds/"), dir.PathOf("linked/sounds")})
    EXPECT_EQ(Files::List(folder, ".json"), expected) << folder;
  EXPECT_TRUE(Files::List(dir.PathOf("missing"), ".json").empty());
}

}  // namespace
}  // namespace platform
