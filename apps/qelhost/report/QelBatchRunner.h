#pragma once
// QelBatchRunner: `qelhost batch`: one report per model file, each made by a child process
// of its own (qelhost itself, run as `qelhost report`), N at a time, each under a time
// limit. A child that is refused, crashes or hangs costs its own file only: it is killed
// with its process group when its time is up, its half-written folder is cleared, and the
// folder it should have written holds a summary with the reason instead. Progress goes to
// standard error; the output folder's index page lists every model at the end.
#include <string>
#include <vector>

#include "QelReportSummary.h"

class QelBatchRunner {
 public:
  QelBatchRunner() = delete;
  struct Options {
    std::vector<std::string> inputs;  // model files and folders
    std::string output;
    int jobs = 0;                     // 0: one per processor
    double timeoutSeconds = 120;      // per file, wall clock
    std::string script;               // the session script each report runs, or empty
    std::string modulePath;           // empty: the report's default plug-in
    std::string program;              // the qelhost to run; empty: this very program
    bool progress = true;             // progress lines on standard error
  };
  struct Outcome {
    std::string file;
    std::string folder;               // its name in the output folder
    QelReportSummary summary;
  };
  struct Result {
    std::vector<Outcome> outcomes;    // in the order of the files
    size_t failed = 0;
    double wallSeconds = 0;
    double childCpuSeconds = 0;       // user and system time of every child and its own children
    bool interrupted = false;         // stopped by SIGINT or SIGTERM
  };

  // The model files of `inputs`: files as given, folders walked (sub-folders too) for
  // files named *.stp, *.step or *.json in any case, in name order; `skip` (the output
  // folder) is not walked. False with `error` naming an input that does not exist.
  static bool ListModels(const std::vector<std::string>& inputs, const std::string& skip,
                         std::vector<std::string>& files, std::string& error);
  // One folder name per file: its stem, made safe, with "-2", "-3"... when taken.
  static std::vector<std::string> FolderNames(const std::vector<std::string>& files);
  // Runs the batch. 0 every file reported; 1 any failed or the batch could not run (the
  // reason on stderr); 130 interrupted.
  static int Run(const Options& options, Result& result);
};
