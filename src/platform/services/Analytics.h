// Analytics: reports of the player's progress (a level started, a level finished) for the
// studio's dashboards. Every report goes to each sink in turn. By default the one sink is the
// journal file <data-dir>/analytics.jsonl, one JSON line per report; without a data folder
// the reports go nowhere. A sink that cannot deliver logs a warning; the game goes on.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Fields.h"

namespace platform {

struct AnalyticsReport {
  std::string event;  // "level_started" or "level_finished"
  std::string level;  // the level as the player sees it ("DAY 3")
  std::optional<bool> completed;
  std::optional<double> score;
  Json props = Json::object();
  std::string time;  // UTC, ISO 8601

  // The journal's line: {"event", "level", "completed", "score", "props", "time"} in that
  // order, absent values as null.
  std::string ToLine() const;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Send(const AnalyticsReport& report) = 0;
};

// Appends each report's line to a file.
class FileAnalyticsSink : public AnalyticsSink {
 public:
  // <data-dir>/analytics.jsonl of the data folder in use at each report; none without one.
  FileAnalyticsSink() = default;
  explicit FileAnalyticsSink(std::string path) : path_(std::move(path)) {}
  void Send(const AnalyticsReport& report) override;
  // Where the next report goes; empty when there is nowhere to write.
  std::string Path() const;

 private:
  std::string path_;
};

class Analytics {
 public:
  static void LevelStarted(const std::string& levelText);
  static void LevelFinished(bool completed, double score, const std::string& levelText,
                            const Json& props = Json::object());

  // Another destination next to the ones there are (a network sink, a test's recorder).
  static void AddSink(std::unique_ptr<AnalyticsSink> sink);
  // No destinations at all.
  static void ClearSinks();
  // Back to the default: the data folder's journal.
  static void ResetSinks();

  // The time stamp of each report; an empty function restores the system clock (tests fix
  // it to compare whole lines).
  static void SetClock(std::function<std::string()> clock);
  // "2026-12-23T15:04:05Z"
  static std::string FormatUtc(std::time_t time);

 private:
  static void Report(AnalyticsReport report);
};

}  // namespace platform
