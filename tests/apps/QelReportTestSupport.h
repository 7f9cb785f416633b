#pragma once
// What the report and batch tests share: running qelhost as a person does, reading a CSV
// file back by the RFC's rules, small model files written on the spot, and fresh folders.
#include <string>
#include <vector>

#include "QelTestFiles.h"

namespace QelReportTestSupport {
struct ProgramRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};
// Runs the qelhost under test with `args`; `env` adds NAME=VALUE entries to its environment.
ProgramRun Qelhost(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// A new empty folder for one test, under the build tree.
std::string FreshFolder(const std::string& name);
using QelTestFiles::ReadFile;
using QelTestFiles::WriteFile;
// The records of a CSV text; false when it breaks the RFC's rules (a stray quote, a line
// end that is not CRLF outside quotes).
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows);
// A small model file: one part, one set named `set` with an annotation per name (a datum,
// then tolerances; a name starting with "Angle" an angle dimension), one view holding them
// all and one capture of it.
std::string ModelJson(const std::string& set, const std::vector<std::string>& annotations,
                      const std::string& capture = "Capture 1");
// Every entry of `folder` whose name holds `part`.
std::vector<std::string> EntriesWith(const std::string& folder, const std::string& part);
}  // namespace QelReportTestSupport
