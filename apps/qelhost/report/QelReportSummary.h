#pragma once
// QelReportSummary: the few facts of one report folder that a batch's index page lists
// (model, status, counts, or the reason it was refused), kept as summary.json in the folder
// so the index can be rebuilt from report folders made anywhere.
#include <string>
#include <utility>
#include <vector>

#include "QelReportContent.h"

struct QelReportSummary {
  static constexpr const char* kFileName = "summary.json";

  std::string model;             // the model file as given
  std::string status = "reported";  // reported, refused, crashed, timed out
  std::string reason;            // why it is not reported
  size_t annotations = 0;
  size_t shown = 0;
  size_t sets = 0;
  size_t captures = 0;
  size_t notRead = 0;            // kinds of content the source held and were not read
  std::vector<std::pair<std::string, size_t>> kinds;
  double seconds = 0;            // wall time of the report, when a batch made it

  static QelReportSummary Of(const QelReportContent& content);
  std::string Json() const;
  // False with `error` (naming the file and what is wrong) for a summary that cannot be used.
  static bool Read(const std::string& path, QelReportSummary& summary, std::string& error);
};
