/*
 * Helpers for the report tests: they run the host program through the shell and collect what it
 * printed, make empty work folders in the build tree, parse CSV strictly, build a small product
 * model as JSON and list the entries of a folder. Qelhost keeps each run's output files under the
 * runs folder and reads them back before it returns. ParseCsv accepts only records that end with
 * CRLF, and it rejects stray quotes and bare line ends, so output that strays from RFC 4180 fails
 * a test instead of being read loosely.
 */
#include "QelReportTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace QelReportTestSupport {
ProgramRun Qelhost(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  static int counter = 0;
  // Output files are named by process id and call counter, so every run gets its own pair.
  const std::string base = FreshFolder("runs") + "/" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  std::string command;
  auto quote = [](const std::string& s) {
    std::string q = "'";
    // Single quotes stop all shell expansion. An embedded quote closes the quoting, adds an
    // escaped quote and reopens: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  for (const std::string& e : env) command += "export " + quote(e) + "; ";
  command += quote(QEL_HOST_PROGRAM);
  for (const std::string& a : args) command += " " + quote(a);
  // With standard input taken from /dev/null, any read by the program sees end of file.
  command += " >" + quote(base + ".out") + " 2>" + quote(base + ".err") + " </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  // A normal exit gives its code. Death by a signal gives 128 plus the signal number, as shells
  // report it: signal 9 gives 137.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  run.out = ReadFile(base + ".out");
  run.err = ReadFile(base + ".err");
  return run;
}

std::string FreshFolder(const std::string& name) {
  const std::string path = std::string(QEL_BINARY_DIR) + "/tests/apps/report-tests/" + name;
  // Every other name is emptied on each call; runs is only created, and it gathers the output of
  // every Qelhost call.
  if (name != "runs") fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// For example, a,"b""c" followed by CRLF gives one row [a, b"c]. Empty text gives no rows and
// true.
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return false;
        if (text[i] == '"') {
          // A doubled quote inside quotes stands for one quote; a single quote closes the field.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        // A quote inside an unquoted field is refused.
        if (text[i] == '"') return false;
        field += text[i++];
      }
    }
    // A field must end with a comma, with CRLF, or at the end of the text. Anything else, such as
    // text after a closing quote, is refused.
    if (i < text.size() && text[i] == ',') {
      record.push_back(std::move(field));
      field.clear();
      ++i;
    } else if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
      record.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(record));
      record.clear();
      i += 2;
    } else if (i < text.size()) {
      return false;  // a bare CR or LF outside quotes
    }
  }
  if (!field.empty() || !record.empty()) return false;  // the last record lacks its CRLF
  return true;
}

std::string ModelJson(const std::string& set, const std::vector<std::string>& annotations, const std::string& capture) {
  using json = nlohmann::json;
  json items = json::array();
  json ids = json::array();
  for (size_t i = 0; i < annotations.size(); ++i) {
    const std::string id = "a" + std::to_string(i + 1);
    json a = {{"id", id}, {"alias", annotations[i]}};
    // This is a prefix test, and it comes first, so a name starting with Angle becomes an angle
    // even at index 0.
    if (annotations[i].rfind("Angle", 0) == 0) {
      a.update({{"type", "Dimension"}, {"subType", "Angle"}, {"code", 6}, {"tolerance", 1.0},
                {"dimension", {{"nominal", 60}, {"upper", 0.5}, {"lower", -0.5}}}});
    } else if (i == 0) {
      a.update({{"names", {"A"}}, {"type", "Datum"}, {"subType", "Simple Datum"}, {"code", 3}, {"default", true}});
    } else {
      // Tolerance and zone grow with the index: i=1 gives 0.05 and i=2 gives 0.1.
      a.update({{"type", "Geometrical Tolerance"}, {"subType", "Position"}, {"code", 5},
                {"tolerance", 0.05 * static_cast<double>(i)},
                {"frame", {{"zone", 0.05 * static_cast<double>(i)}, {"zoneShape", "diameter"}, {"datums", {"A", "B"}}}}});
    }
    items.push_back(a);
    ids.push_back(id);
  }
  const json model = {
      {"format", "qel-product-model"},
      {"version", 1},
      {"unit", "mm"},
      {"root", {{"id", "asm"}, {"alias", "Assembly"},
                {"children", {{{"id", "part"}, {"alias", "Part"}, {"lightLoadMode", true},
                               {"shape", {{"box", {{"min", {0, 0, 0}}, {"max", {100, 60, 10}}}}}},
                               {"reps", {{{"id", "part.rep"}, {"alias", "Part.1"}, {"reference", "Part_Rep"}}}}}}}}},
      {"sets", {{{"id", "s1"}, {"alias", set}, {"owner", "part"}, {"rep", "part.rep"}, {"light", true},
                 {"annotations", items},
                 {"views", {{{"id", "v1"}, {"alias", "Top View"}, {"elements", ids},
                             {"plane", {{"origin", {0, 0, 10}}, {"normal", {0, 0, 1}}, {"first", {1, 0, 0}},
                                        {"second", {0, 1, 0}}}}}}},
                 {"captures", {{{"id", "c1"}, {"alias", capture}, {"view", "v1"},
                                {"camera", {{"origin", {50, 30, 300}}, {"target", {50, 30, 10}},
                                            {"zenith", {0, 1, 0}}}}}}}}}}};
  return model.dump(2);
}

std::vector<std::string> EntriesWith(const std::string& folder, const std::string& part) {
  std::vector<std::string> found;
  std::error_code ec;
  // The error_code form turns a missing or unreadable folder into an empty list. The entries are
  // bare names, in the order the directory yields them.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().find(part) != std::string::npos) found.push_back(it->path().filename().string());
  return found;
}
}  // namespace QelReportTestSupport
