// The salon command line, and end-to-end runs of the real executable.
#include "platform/app/Runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TestSupport.h"

namespace platform {
namespace {

using testsupport::TempDir;

// Takes the words by value because argv needs writable strings. The program name goes in first, as
// the parser expects it in argv[0], and the pointers are collected after that, since inserting
// moves the strings. The pointers stay valid only during the call.
bool Parse(std::vector<std::string> args, RunOptions& options, std::string& error) {
  args.insert(args.begin(), "salon");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(CommandLineTest, ReadsEveryFlag) {
  RunOptions options;
  std::string error;
  ASSERT_TRUE(
      Parse({"--headless", "--assets",   "a",       "--scene",       "Level02", "--seed",
             "42",         "--dt",       "0.02",    "--input",       "in.txt",  "--log",
             "run.log",    "--snapshot", "s.jsonl", "--snapshot-at", "2,0.5",   "--data-dir",
             "d",          "--max-time", "9",       "--size",        "720x1280"},
            options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.validate);
  EXPECT_EQ(options.engine.assetsDir, "a");
  EXPECT_EQ(options.engine.startScene, "Level02");
  EXPECT_EQ(options.engine.seed, 42u);
  EXPECT_TRUE(options.seedGiven);
  EXPECT_DOUBLE_EQ(options.dt, 0.02);
  EXPECT_EQ(options.engine.inputFile, "in.txt");
  EXPECT_EQ(options.engine.logFile, "run.log");
  EXPECT_EQ(options.engine.snapshotFile, "s.jsonl");
  // The times were given as 2,0.5 and come out in ascending order.
  EXPECT_EQ(options.engine.snapshotTimes, (std::vector<double>{0.5, 2}));
  EXPECT_EQ(options.engine.dataDir, "d");
  EXPECT_DOUBLE_EQ(options.maxTime, 9);
  // Sound is on unless a flag turns it off.
  EXPECT_TRUE(options.sound);
  // Flags of hosts beyond the core pass through with their values.
  EXPECT_EQ(options.extra, (std::vector<std::string>{"--size", "720x1280"}));
}

TEST(CommandLineTest, ReadsTheSoundFlags) {
  RunOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--no-sound", "--render-sound", "Win", "win.wav"}, options, error)) << error;
  EXPECT_FALSE(options.sound);
  EXPECT_EQ(options.renderSoundKind, "Win");
  EXPECT_EQ(options.renderSoundFile, "win.wav");
  // The browser's address reads ?sound=0 as --sound 0.
  for (const auto& [value, sound] : {std::pair{"0", false}, {"1", true}}) {
    // Fresh options for each value, so the second pass cannot inherit its answer from the first.
    RunOptions page;
    ASSERT_TRUE(Parse({"--sound", value}, page, error)) << error;
    EXPECT_EQ(page.sound, sound) << value;
  }
  EXPECT_FALSE(Parse({"--sound", "off"}, options, error));
  EXPECT_EQ(error, "--sound takes 0 or 1");
}

TEST(CommandLineTest, RejectsBadValuesWithAReason) {
  // Each case holds the words and the exact message. A flag followed by another flag counts as
  // having no value. NaN has cases of its own because it compares false with everything, so a
  // range check made of two rejections would let it through. Snapshot times without a file are
  // refused even though the times themselves are good.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--seed", "many"}, "--seed takes a whole number"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "--headless"}, "--seed needs a value"},
      {{"--dt", "0"}, "--dt takes a frame length in seconds (0.0001 to 1)"},
      {{"--dt", "2"}, "--dt takes a frame length in seconds (0.0001 to 1)"},
      {{"--dt", "nan"}, "--dt takes a frame length in seconds (0.0001 to 1)"},
      {{"--dt", "0.00001"}, "--dt takes a frame length in seconds (0.0001 to 1)"},
      {{"--max-time", "-1"}, "--max-time takes seconds of game time"},
      {{"--max-time", "inf"}, "--max-time takes seconds of game time"},
      {{"--snapshot-at", "nan", "--snapshot", "s"},
       "--snapshot-at takes game times in seconds: T1,T2,..."},
      {{"--max-tim", "5"}, "unknown flag '--max-tim'"},
      {{"--day", "3"}, "unknown flag '--day'"},
      {{"--snapshot-at", "1,x", "--snapshot", "s"},
       "--snapshot-at takes game times in seconds: T1,T2,..."},
      {{"--snapshot-at", "1"}, "--snapshot-at needs --snapshot FILE"},
      {{"level1"}, "unexpected argument 'level1'"},
  };
  for (const auto& [args, expected] : cases) {
    // New options and an empty error for every case, so no message is left over from the one
    // before.
    RunOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << args[0];
    EXPECT_EQ(error, expected) << args[0];
  }
}

// Runs the salon executable; returns its exit status, with its output in the given files.
int RunSalon(const std::string& arguments, const std::string& outFile, const std::string& errFile) {
  // The command goes through the shell. The binary and both output files are quoted here; the
  // arguments are passed as they are, so callers quote the paths in them. A path must not contain
  // a single quote itself.
  const std::string command = std::string("'") + SALON_BINARY + "' " + arguments + " >'" + outFile +
                              "' 2>'" + errFile + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status that has to be unpacked. Anything but a normal exit becomes
  // -1, which none of the tests expect, so it fails them.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// Empty lines are dropped, so a newline at the end of the file adds no entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The game's real assets, read from the source tree.
const std::string kGameAssets = std::string(SALON_SOURCE_DIR) + "/assets";

class EndToEndTest : public ::testing::Test {
 protected:
  // The engine's test scene in an assets folder of its own, so that the game's build list
  // can grow without changing these runs.
  EndToEndTest() {
    // The build list names the test scene alone, which makes it the scene a run starts with when
    // no --scene is given.
    dir.Write("assets/build.json", R"({"scenes": ["scenes/EngineTest.json"]})");
    for (const char* file : {"scenes/EngineTest.json", "templates/PulseBox.json"})
      dir.Write(std::string("assets/") + file, TempDir::ReadFile(kGameAssets + "/" + file));
  }

  // One headless run of the test scene; its log and snapshots are named after tag.
  int Run(const std::string& tag) {
    // The test has to write input.txt first. The seed, the input and the length are the same for
    // every tag, while the files and the data folder differ, so a run cannot pick up progress
    // saved by another.
    return RunSalon("--headless --assets " + Quoted(dir.PathOf("assets")) +
                        " --seed 7 --max-time 2 --input " + Quoted(dir.PathOf("input.txt")) +
                        " --log " + Quoted(dir.PathOf(tag + ".log")) + " --snapshot " +
                        Quoted(dir.PathOf(tag + ".jsonl")) + " --snapshot-at 0.5,1.5" +
                        " --data-dir " + Quoted(dir.PathOf(tag + "-data")),
                    dir.PathOf(tag + ".out"), dir.PathOf(tag + ".err"));
  }
  TempDir dir;
};

TEST_F(EndToEndTest, TheSameSeedAndInputReplayByteForByte) {
  dir.Write("input.txt",
            "# taps and a click on nobody, so that input shows in the log\n"
            "0.2 tap 540 960\n"
            "0.9 click Nobody\n"
            "1.2 key Space\n");
  // A failed run stops the test with its error output, before the files it should have written are
  // compared.
  ASSERT_EQ(Run("first"), 0) << dir.Read("first.err");
  ASSERT_EQ(Run("second"), 0) << dir.Read("second.err");

  const std::string log = dir.Read("first.log");
  // Whole files are compared, so any clock time, address or unordered container that found its way
  // into the log would show here.
  EXPECT_EQ(log, dir.Read("second.log"));
  EXPECT_EQ(dir.Read("first.jsonl"), dir.Read("second.jsonl"));
  EXPECT_NE(log.find("0.000 0 I Seed 7\n"), std::string::npos) << log;
  // The pulse comes every 0.5 s and is logged in frame 31: 31 / 60 = 0.5167, written with three
  // decimals as 0.517.
  EXPECT_NE(log.find("0.517 31 I Pulse 1\n"), std::string::npos) << log;
  // A click on a missing object is a warning. The run goes on and still exits with 0.
  EXPECT_NE(log.find(" W click: no active object named \"Nobody\"\n"), std::string::npos) << log;
  // Every line: game time with 3 decimals, frame, level letter, message.
  const std::regex logLine(R"(\d+\.\d{3} \d+ [IWE] .+)");
  // regex_match needs the whole line to fit, so text before or after the pattern fails as well.
  for (const std::string& line : Lines(log)) EXPECT_TRUE(std::regex_match(line, logLine)) << line;
}

TEST_F(EndToEndTest, SnapshotsFollowTheDocumentedFormat) {
  dir.Write("input.txt", "");
  ASSERT_EQ(Run("run"), 0) << dir.Read("run.err");
  const std::vector<std::string> lines = Lines(dir.Read("run.jsonl"));
  ASSERT_EQ(lines.size(), 2u);

  struct Expected {
    double t;
    uint64_t frame;
    int beatCount;
  };
  // At 60 frames a second 0.5 s is frame 30 and 1.5 s is frame 90. The first pulse comes in frame
  // 31, just after the first snapshot, hence 0 beats there; by frame 90 there have been two.
  const Expected expected[] = {{0.5, 30, 0}, {1.5, 90, 2}};
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // The ordered variant keeps the keys as they stand in the file. The plain json type sorts
    // them, and the checks on their order below would mean nothing.
    const auto snapshot = nlohmann::ordered_json::parse(lines[i]);
    // These four lead; systems may add sections of their own after them.
    std::vector<std::string> keys;
    for (const auto& item : snapshot.items()) keys.push_back(item.key());
    // Cuts the list to its first four keys. The min keeps a shorter list as it is, where a plain
    // resize would pad it with empty strings.
    keys.resize(std::min<size_t>(keys.size(), 4));
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "frame", "scene", "objects"}));
    EXPECT_DOUBLE_EQ(snapshot["t"].get<double>(), expected[i].t);
    EXPECT_EQ(snapshot["frame"].get<uint64_t>(), expected[i].frame);
    EXPECT_EQ(snapshot["scene"], "EngineTest");

    std::vector<std::string> paths;
    for (const auto& object : snapshot["objects"]) {
      std::vector<std::string> objectKeys;
      for (const auto& item : object.items()) objectKeys.push_back(item.key());
      EXPECT_EQ(objectKeys, (std::vector<std::string>{"id", "path", "active", "position", "scale",
                                                      "components"}));
      EXPECT_TRUE(object["id"].is_number_unsigned());
      EXPECT_TRUE(object["active"].is_boolean());
      EXPECT_EQ(object["position"].size(), 3u);
      EXPECT_EQ(object["scale"].size(), 3u);
      EXPECT_TRUE(object["components"].is_object());
      paths.push_back(object["path"]);
    }
    // A parent comes right before its children, and the copy made while running is listed after
    // the objects of the scene file.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Root", "Root/Beat", "Root/Slow", "Copy", "Copy/Lid"}));
    // Index 1 is Root/Beat, as the list of paths above has just confirmed.
    const auto& beat = snapshot["objects"][1];
    EXPECT_EQ(beat["position"], nlohmann::ordered_json::array({1, 0, 0}));
    EXPECT_EQ(beat["components"]["Pulse"]["count"], expected[i].beatCount);
    EXPECT_EQ(beat["components"]["Pulse"]["interval"], 0.5);
    EXPECT_EQ(beat["components"]["Pulse"]["enabled"], true);
  }
}

TEST_F(EndToEndTest, ARunStartsItsLogAndSnapshotFilesAfresh) {
  dir.Write("input.txt", "");
  ASSERT_EQ(Run("again"), 0) << dir.Read("again.err");
  const std::string log = dir.Read("again.log"), snapshots = dir.Read("again.jsonl");
  // The same tag again, so the files of the first run are already there. Appending would double
  // them. The data folder is shared too, so what the first run saved must not change the second.
  ASSERT_EQ(Run("again"), 0) << dir.Read("again.err");
  EXPECT_EQ(dir.Read("again.log"), log);
  EXPECT_EQ(dir.Read("again.jsonl"), snapshots);
}

TEST(ValidateTest, TheGamesAssetsPass) {
  TempDir dir;
  EXPECT_EQ(
      RunSalon("--validate --assets " + Quoted(kGameAssets), dir.PathOf("out"), dir.PathOf("err")),
      0)
      << dir.Read("out") << dir.Read("err");
  // Problems are printed to the standard output, so a clean check leaves it empty.
  EXPECT_EQ(dir.Read("out"), "");
}

TEST(ValidateTest, BrokenAssetsFailWithOneLinePerProblem) {
  TempDir assets;
  // Gone.json is listed here but never written, which gives the problem of a scene that cannot be
  // read.
  assets.Write("build.json", R"({"scenes": ["scenes/Shop.json", "scenes/Gone.json"]})");
  assets.Write("scenes/Shop.json", R"({"objects": [
    {"name": "Shop", "children": [
      {"name": "Sink", "components": {"Sofa": {}, "Pulse": {"interval": "often"}}},
      {"name": "Box", "template": "@Box"}
    ]}
  ]})");
  // Not in the build, checked all the same.
  assets.Write("scenes/Spare.json", R"({"objects": [{"name": "A", "extra": 1}]})");
  assets.Write("templates/Box.json", R"({"name": "Box", "components": {"Pulse": {"count": 0.5}}})");
  assets.Write("templates/Torn.json", "{\"name\": \"Torn\",\n\"children\": [}");

  TempDir dir;
  EXPECT_EQ(RunSalon("--validate --assets " + Quoted(assets.Path()), dir.PathOf("out"),
                     dir.PathOf("err")),
            1);
  const std::vector<std::string> lines = Lines(dir.Read("out"));
  // The order is part of the check: templates first, then the scenes in the order of the build
  // list, then scenes outside it. All six are reported, so one problem does not end the search,
  // not even a second one in the same object.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "templates/Box.json: Box: Pulse.count: expected a whole number",
                       "templates/Torn.json: -: -: malformed JSON at line 2, column 14: "
                       "unexpected '}'; expected '[', '{', or a literal",
                       "scenes/Shop.json: Shop/Sink: Sofa: unknown component type",
                       "scenes/Shop.json: Shop/Sink: Pulse.interval: expected a number",
                       "scenes/Gone.json: -: -: cannot read the scene file",
                       "scenes/Spare.json: A: extra: unknown key",
                   }));
  // File, object and item, none of them holding a colon, then the message, which may.
  const std::regex problem(R"([^:]+: [^:]+: [^:]+: .+)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, problem)) << line;
  // The summary goes to the error output, apart from the list, so a program reading the list gets
  // nothing but problems.
  EXPECT_NE(dir.Read("err").find("6 problems"), std::string::npos) << dir.Read("err");
}

TEST(RunTest, AHeadlessRunOfABrokenSceneExitsWithAnError) {
  TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/Shop.json"]})");
  assets.Write("scenes/Shop.json",
               R"({"objects": [{"name": "Sink", "components": {"Sofa": {}}}]})");
  TempDir dir;
  EXPECT_EQ(RunSalon("--headless --max-time 0.1 --assets " + Quoted(assets.Path()) +
                         " --data-dir " + Quoted(dir.PathOf("data")),
                     dir.PathOf("out"), dir.PathOf("err")),
            1);
  // The run reports the problem in the same words as --validate, but on the error output.
  EXPECT_NE(dir.Read("err").find("scenes/Shop.json: Sink: Sofa: unknown component type"),
            std::string::npos)
      << dir.Read("err");
}

// Bad files and folders: a clear message and a normal exit, never a hang. The game plays on
// past a save or journal it cannot use (0); a run that cannot start, or whose data is broken,
// ends with 1.
TEST(RunTest, BadFilesAndFoldersGiveTheCauseAndANormalExit) {
  TempDir dir;
  const std::string assets = Quoted(std::string(SALON_SOURCE_DIR) + "/assets");
  // This data folder holds pipes in place of files. Opening a pipe to read waits until somebody
  // opens it to write, so a program that opened one without looking at its kind would hang here.
  const std::string fifoData = dir.PathOf("fifo-data");
  std::filesystem::create_directories(fifoData);
  ASSERT_EQ(::mkfifo((fifoData + "/prefs.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((fifoData + "/analytics.jsonl").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.PathOf("input.fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.PathOf("log.fifo").c_str(), 0600), 0);
  // 1e39 is beyond the largest float, about 3.4e38, so the position would overflow if it were not
  // refused when the file is read.
  dir.Write("far.txt", "0.6 move 1e39 1e39\n");
  dir.Write("tap.txt", "0.2 tap 540 1500\n");
  // Valid JSON up to where it breaks off, like a save cut short while being written.
  dir.Write("torn-data/prefs.json", "{\"GameLevel\": 2, \"TotalCash\": ");
  TempDir noBuild;
  // A folder with a scene but no build.json, which is a different cause from a folder that does
  // not exist.
  noBuild.Write("scenes/Level01.json", "{\"objects\": []}");
  // The arguments, the exit status and a part of the message that must appear. Only part of it is
  // compared, so the text around it may change.
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--headless --max-time 1 --assets /nonexistent-salon", 1,
       "the assets folder /nonexistent-salon does not exist"},
      {"--validate --assets /nonexistent-salon", 1,
       "/nonexistent-salon: -: -: the assets folder does not exist"},
      {"--headless --report --assets /nonexistent-salon", 1,
       "salon --report: the assets folder /nonexistent-salon does not exist"},
      {"--headless --report --assets " + Quoted(noBuild.Path()), 1,
       "salon --report: build.json: -: -: cannot read the build list"},
      {"--headless --max-time 1 --input " + Quoted(dir.PathOf("input.fifo")), 1,
       "input.fifo is not a regular file"},
      {"--headless --max-time 1 --log " + Quoted(dir.PathOf("log.fifo")), 1,
       "cannot open the log file " + dir.PathOf("log.fifo")},
      {"--headless --max-time 1 --input " + Quoted(dir.PathOf("far.txt")), 1,
       "far.txt:1: move positions lie within -1000000..1000000 pixels"},
      {"--headless --max-time 2 --scene Level01 --input " + Quoted(dir.PathOf("tap.txt")) +
           " --data-dir " + Quoted(fifoData),
       0,
       "Analytics: the level_started report is lost: " + fifoData +
           "/analytics.jsonl is not a regular file"},
      {"--headless --max-time 0.5 --data-dir " + Quoted(fifoData), 0,
       "prefs.json is not a regular file; playing on with progress kept in memory only"},
      {"--headless --max-time 0.5 --data-dir " + Quoted(dir.PathOf("torn-data")), 0,
       "is corrupt; starting from defaults (kept as " + dir.PathOf("torn-data/prefs.json.bad") +
           ")"},
  };
  for (const auto& c : cases) {
    // Cases that do not name an assets folder get the game's own.
    const std::string args =
        c.args.find("--assets") == std::string::npos ? c.args + " --assets " + assets : c.args;
    // Likewise a data folder inside the temporary one, so a run never reads or writes the player's
    // real progress.
    const std::string data = c.args.find("--data-dir") == std::string::npos
                                 ? " --data-dir " + Quoted(dir.PathOf("d"))
                                 : "";
    EXPECT_EQ(RunSalon(args + data, dir.PathOf("out"), dir.PathOf("err")), c.status) << c.args;
    // The two outputs are joined because --validate prints its problems to one and the other runs
    // give their cause on the other.
    const std::string said = dir.Read("out") + dir.Read("err");
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << "\n" << said;
  }
}

TEST(ValidateTest, BrokenSoundFilesAreProblemsToo) {
  TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/Shop.json"]})");
  assets.Write("scenes/Shop.json", R"({"objects": []})");
  // C9 has the form of a note but is not accepted as one, so the test covers the range of notes
  // and not just their spelling.
  assets.Write("sounds/Bell.json", R"({"layers": [{"pitch": "C9"}]})");
  TempDir dir;
  EXPECT_EQ(RunSalon("--validate --assets " + Quoted(assets.Path()), dir.PathOf("out"),
                     dir.PathOf("err")),
            1);
  // A sound has no objects, so that place in the line holds a dash, and the path in the file
  // points to the layer by its index.
  EXPECT_EQ(Lines(dir.Read("out")),
            (std::vector<std::string>{"sounds/Bell.json: -: layers[0].pitch: expected a pitch: "
                                      "Hz from 20 to 20000, or a note such as \"A4\", \"C#5\""}));
}

TEST(RunTest, RenderSoundWritesAWavOfTheNamedSound) {
  TempDir dir;
  EXPECT_EQ(RunSalon("--render-sound Win " + Quoted(dir.PathOf("win.wav")), dir.PathOf("out"),
                     dir.PathOf("err")),
            0)
      << dir.Read("err");
  const std::string wav = dir.Read("win.wav");
  // 44 bytes of header, then two bytes a sample: 44100 bytes are 22050 samples, half a second at
  // 44100 samples a second.
  ASSERT_GT(wav.size(), 44u + 44100);  // over half a second
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The header's numbers are stored low byte first, so for small values the first byte of the
  // field is the whole value.
  EXPECT_EQ(wav[22], 1);   // mono
  EXPECT_EQ(wav[34], 16);  // bits a sample
  EXPECT_NE(dir.Read("out").find("sounds/Win.json"), std::string::npos) << dir.Read("out");
  EXPECT_EQ(RunSalon("--render-sound music " + Quoted(dir.PathOf("music.wav")), dir.PathOf("out"),
                     dir.PathOf("err")),
            0);
  // Two bytes a sample for 4 seconds, so the music has to be longer than that.
  EXPECT_GT(dir.Read("music.wav").size(), 44u + 2 * 44100 * 4);
  // An unknown sound is a bad value: the names there are come with the reason.
  EXPECT_EQ(RunSalon("--render-sound Wn " + Quoted(dir.PathOf("x.wav")), dir.PathOf("out"),
                     dir.PathOf("err")),
            2);
  // The error names the kind that was asked for and lists the ones there are. Win is looked for
  // with spaces around it, so that it counts as a word of the list.
  EXPECT_NE(dir.Read("err").find("no sound \"Wn\""), std::string::npos) << dir.Read("err");
  EXPECT_NE(dir.Read("err").find(" Win "), std::string::npos) << dir.Read("err");
  // The name is checked before the file is created, so a mistyped one leaves nothing behind.
  EXPECT_FALSE(dir.Exists("x.wav"));
  // The kind alone is not enough. This is a mistake on the command line and so has status 2, like
  // an unknown name.
  EXPECT_EQ(RunSalon("--render-sound Win", dir.PathOf("out"), dir.PathOf("err")), 2);
  EXPECT_NE(dir.Read("err").find("--render-sound needs KIND FILE"), std::string::npos);
}

TEST(RunTest, ABadFlagExitsWithUsageStatus) {
  TempDir dir;
  const std::string usage = "usage: salon [FLAGS]; salon --help lists the flags\n";
  // Status 2 stands for a command line that cannot be used, as against 1 for a run that could not
  // start or found broken data.
  EXPECT_EQ(RunSalon("--seed lots", dir.PathOf("out"), dir.PathOf("err")), 2);
  // The whole error output is compared, so the reason and the usage line must be all there is,
  // without any line from an engine that had started.
  EXPECT_EQ(dir.Read("err"), "salon: --seed takes a whole number\n" + usage);
  // A mistyped flag of a headless run stops it at once instead of letting it run for ever.
  EXPECT_EQ(RunSalon("--headless --max-tim 5", dir.PathOf("out"), dir.PathOf("err")), 2);
  EXPECT_EQ(dir.Read("err"), "salon: unknown flag '--max-tim'\n" + usage);
  // Help was asked for and is no error: it goes to the standard output with status 0.
  EXPECT_EQ(RunSalon("--help", dir.PathOf("out"), dir.PathOf("err")), 0);
  EXPECT_NE(dir.Read("out").find("--max-time S"), std::string::npos) << dir.Read("out");
  EXPECT_NE(dir.Read("out").find("--autoplay"), std::string::npos) << "the bot's flags too";
}

}  // namespace
}  // namespace platform
