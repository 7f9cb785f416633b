// `qelhost batch` over the three NIST STEP models, each copied eight times into a
// temporary folder (made now, removed at the end): once with one child at a time, once with
// one per processor. Prints the wall time, the processor time of the children (their
// rusage, their own children included) and the speed-up; the speed-up should come near
// the number of processors on a quiet machine.
//
//   bench_batch [--copies N] [--jobs N] [--keep]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QelBatchRunner.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  int copies = 8;
  int jobs = static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--copies" && i + 1 < argc) copies = std::atoi(argv[++i]);
    else if (arg == "--jobs" && i + 1 < argc) jobs = std::atoi(argv[++i]);
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: bench_batch [--copies N] [--jobs N] [--keep]\n");
      return 2;
    }
  }
  if (copies < 1 || jobs < 1) {
    std::fprintf(stderr, "bench_batch: --copies and --jobs take a number above 0\n");
    return 2;
  }
  const std::vector<std::string> models = {"nist_ctc_01_asme1_ap242-e1.stp", "nist_ftc_06_asme1_ap242-e2.stp",
                                           "nist_stc_06_asme1_ap242-e3.stp"};
  char pattern[] = "/tmp/bench_batch-XXXXXX";
  if (!::mkdtemp(pattern)) {
    std::perror("bench_batch: mkdtemp");
    return 1;
  }
  const fs::path work = pattern;
  fs::create_directories(work / "models");
  for (const std::string& model : models) {
    const fs::path source = fs::path(QEL_NIST_MODELS) / model;
    for (int c = 1; c <= copies; ++c) {
      std::error_code ec;
      fs::copy_file(source, work / "models" / (fs::path(model).stem().string() + "-" + std::to_string(c) + ".stp"), ec);
      if (ec) {
        std::fprintf(stderr, "bench_batch: %s: %s\n", source.c_str(), ec.message().c_str());
        fs::remove_all(work);
        return 1;
      }
    }
  }
  std::printf("%zu models x %d copies, %ld processor(s)\n", models.size(), copies, ::sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-8s %10s %12s %10s %8s\n", "jobs", "wall s", "children s", "failed", "speed-up");
  double serial = 0;
  int status = 0;
  for (int n : {1, jobs}) {
    if (n == 1 && serial > 0) continue;
    QelBatchRunner::Options options;
    options.inputs = {(work / "models").string()};
    options.output = (work / ("out-" + std::to_string(n))).string();
    options.jobs = n;
    options.timeoutSeconds = 600;
    options.program = QEL_HOST_PROGRAM;
    options.progress = false;
    QelBatchRunner::Result result;
    if (QelBatchRunner::Run(options, result) != 0) status = 1;
    if (n == 1) serial = result.wallSeconds;
    std::printf("%-8d %10.2f %12.2f %10zu %7.2fx\n", n, result.wallSeconds, result.childCpuSeconds, result.failed,
                serial / result.wallSeconds);
    std::fflush(stdout);
    if (jobs == 1) break;
  }
  if (keep)
    std::printf("reports kept in %s\n", work.c_str());
  else
    fs::remove_all(work);
  return status;
}
