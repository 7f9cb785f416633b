#pragma once
// QelReportCommand: `qelhost report [MODEL] --output DIR [--script FILE]`. Opens the model
// (the sample when none is given) with the plug-in's panel, runs the session script, and
// writes the report folder: annotations.csv, index.html, the captures' thumbnails and
// summary.json, completely or not at all.
#include <string>

class QelReportCommand {
 public:
  QelReportCommand() = delete;
  struct Request {
    std::string model;   // empty: the sample
    std::string output;
    std::string script;  // empty: none
    std::string modulePath = "libQelRovFacets.so";
  };
  // Exit status: 0 written, 1 the model, the plug-in, the script or the folder failed
  // (the reason on stderr, naming the file).
  static int Run(const Request& request, const std::string& sampleText, const std::string& sampleName);
};
