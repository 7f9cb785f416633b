// A report folder's summary.json, which `qelhost batch --index` reads from folders made
// anywhere: the input is the file's bytes. Reading never throws or crashes; a refusal names
// the file; a summary read back is written again the same way and reads the same.
#include <fstream>

#include "QelFuzzTarget.h"
#include "QelReportSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = QelFuzzScratchFolder() + "/summary.json";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
  QelReportSummary summary;
  std::string error;
  if (!QelReportSummary::Read(path, summary, error)) {
    QelFuzzCheck(error.find(path) != std::string::npos, "a refusal names the file");
    return 0;
  }
  const std::string json = summary.Json();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << json;
  QelReportSummary again;
  QelFuzzCheck(QelReportSummary::Read(path, again, error), "a summary written back reads again");
  QelFuzzCheck(again.Json() == json, "a summary reads back as it was written");
  return 0;
}
