/*
 * Turns level events into one-line JSON reports and hands each to the registered sinks.
 * LevelStarted and LevelFinished fill in a report, Report stamps its time and passes it on, and
 * the file sink appends it to a journal in the data directory. Sinks and clock live in one
 * function-local static, which starts out holding a file sink.
 */
#include "platform/services/Analytics.h"

#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"

namespace platform {

namespace {
struct AnalyticsState {
  std::vector<std::unique_ptr<AnalyticsSink>> sinks;
  std::function<std::string()> clock;
  AnalyticsState() { sinks.push_back(std::make_unique<FileAnalyticsSink>()); }
};
AnalyticsState& state() {
  static AnalyticsState s;
  return s;
}

// The journal reads like the rest of the studio's JSON lines: ", " and ": " between items.
// Text that is not UTF-8 is mended rather than thrown over.
void AppendSpaced(const Json& j, std::string& out) {
  // The library's default handler throws on invalid UTF-8; this one puts U+FFFD in place of the
  // bad bytes.
  constexpr auto kMend = Json::error_handler_t::replace;
  if (j.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      // Wrapping the key in a Json value gets it quoted and escaped, so {"a":[1,2]} comes out as
      // {"a": [1, 2]}.
      out += Json(it.key()).dump(-1, ' ', false, kMend);
      out += ": ";
      AppendSpaced(it.value(), out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    for (size_t i = 0; i < j.size(); ++i) {
      if (i > 0) out += ", ";
      AppendSpaced(j[i], out);
    }
    out += ']';
  } else {
    out += j.dump(-1, ' ', false, kMend);
  }
}

std::string Now() {
  const auto& clock = state().clock;
  return clock ? clock() : Analytics::FormatUtc(std::time(nullptr));
}
}  // namespace

std::string AnalyticsReport::ToLine() const {
  Json line = Json::object();
  line["event"] = event;
  line["level"] = level;
  // An unset value is written as null, so a level_started line still has the completed and score
  // keys.
  line["completed"] = completed ? Json(*completed) : Json(nullptr);
  line["score"] = score ? Json(*score) : Json(nullptr);
  line["props"] = props.is_null() ? Json::object() : props;
  line["time"] = time;
  std::string out;
  AppendSpaced(line, out);
  return out;
}

std::string FileAnalyticsSink::Path() const {
  if (!path_.empty()) return path_;
  const std::string& dataDir = Prefs::DataDir();
  // An empty path makes Send drop the report without a warning.
  return dataDir.empty() ? std::string() : Files::Join(dataDir, "analytics.jsonl");
}

void FileAnalyticsSink::Send(const AnalyticsReport& report) {
  const std::string path = Path();
  if (path.empty()) return;
  std::string error;
  if (!Files::AppendLine(path, report.ToLine(), &error))
    Log::Warning("Analytics: the " + report.event + " report is lost: " + error);
}

void Analytics::LevelStarted(const std::string& levelText) {
  AnalyticsReport report;
  report.event = "level_started";
  report.level = levelText;
  Report(std::move(report));
}

void Analytics::LevelFinished(bool completed, double score, const std::string& levelText,
                              const Json& props) {
  AnalyticsReport report;
  report.event = "level_finished";
  report.level = levelText;
  report.completed = completed;
  report.score = score;
  report.props = props;
  Report(std::move(report));
}

void Analytics::Report(AnalyticsReport report) {
  // Stamped once, over any time already set, so the sinks all see the same one.
  report.time = Now();
  // A sink must not add or clear sinks from Send: that would invalidate this loop's iterators.
  for (const auto& sink : state().sinks) sink->Send(report);
}

void Analytics::AddSink(std::unique_ptr<AnalyticsSink> sink) {
  if (sink) state().sinks.push_back(std::move(sink));
}

void Analytics::ClearSinks() {
  state().sinks.clear();
}

void Analytics::ResetSinks() {
  ClearSinks();
  state().sinks.push_back(std::make_unique<FileAnalyticsSink>());
}

void Analytics::SetClock(std::function<std::string()> clock) {
  state().clock = std::move(clock);
}

std::string Analytics::FormatUtc(std::time_t time) {
  // std::gmtime's shared buffer is fine: the engine runs on one thread.
  const std::tm* utc = std::gmtime(&time);
  if (!utc) return {};
  char text[32];
  // A four-digit year gives 20 characters plus the terminator; strftime returns 0 when the text
  // does not fit, which yields an empty string.
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
  return std::string(text, length);
}

}  // namespace platform
