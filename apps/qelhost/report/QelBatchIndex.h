#pragma once
// QelBatchIndex: the index page of a batch's output folder, made from the summary.json of
// each report folder in it (and nothing else), so that folders made by other machines and
// copied together give one page: each model with its status, counts and, for a model that
// was not reported, the reason.
#include <string>
#include <vector>

#include "QelReportSummary.h"

class QelBatchIndex {
 public:
  QelBatchIndex() = delete;
  struct Entry {
    std::string folder;  // the report folder's name in the output folder
    QelReportSummary summary;
  };
  // Every report folder of `folder` in name order; one whose summary cannot be read is
  // listed with status "unreadable" and the reason.
  static std::vector<Entry> Read(const std::string& folder);
  static std::string Html(const std::vector<Entry>& entries);
  // Reads the folder and writes its index.html (through a temporary file and a rename).
  // False with `error`.
  static bool Write(const std::string& folder, std::string& error, size_t* listed = nullptr);
};
