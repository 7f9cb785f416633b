/*
 * Parses qelhost's command line into QelHostOptions. Parse walks the arguments once. A leading
 * serve, report or batch word sets a mode, and that mode decides which later options are accepted.
 * An option's value is taken by advancing the index, so the value is never read as an argument
 * itself. Cross-option checks run after the loop. Tolerance and setting texts are parsed into
 * structures, and both use the same strict number reader. Each failure returns false with a
 * message for the user, while help and version end parsing at once.
 */
#include "QelHostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// Strict number reader: the whole text must be consumed and must not overflow. "0.2x" stops at "x"
// and fails, and "1e999" sets ERANGE.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // strtod reads "nan" and "inf" too: a NaN bound would silently hide every annotation.
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseSettingRequest(const std::string& text, QelHostOptions::SettingRequest& request) {
  // Splits "ui/theme=dark" into repository "ui", key "theme" and value "dark". Without "=" there
  // is no value; "/x" and "ui/=v" are refused.
  size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0) return false;
  // "=" is searched for only after the slash, so the repository part never holds it.
  size_t equals = text.find('=', slash);
  request.repository = text.substr(0, slash);
  request.key = text.substr(slash + 1, equals == std::string::npos ? std::string::npos : equals - slash - 1);
  if (equals != std::string::npos) request.value = text.substr(equals + 1);
  return !request.key.empty();
}
}  // namespace

const char* QelHostOptions::Usage() {
  return "usage: qelhost [options] [model.json]\n"
         "       qelhost serve [--port N] [options] [model.json]\n"
         "       qelhost report [model] --output DIR [--script FILE]\n"
         "       qelhost batch --output DIR [--jobs N] [--timeout S] [--script FILE] FILE|FOLDER...\n"
         "       qelhost batch --index DIR\n"
         "\n"
         "Opens a product model (the shipped sample when none is given), loads the\n"
         "QelRovFacets plug-in and shows the model's annotation sets, annotations, views\n"
         "and captures with the shown or hidden state of each. With serve, the review is a\n"
         "web page on this machine only: open the address qelhost prints.\n"
         "\n"
         "options:\n"
         "  --hide NAME          hide the product, set, annotation, view or capture NAME\n"
         "  --show NAME          show it (both may be repeated; applied in order)\n"
         "  --default-only       keep only the default annotations of the visible sets\n"
         "  --tolerance RANGE    keep only annotations whose tolerance value is in RANGE:\n"
         "                       0.05<=t<0.2, t<=0.1, 0.1<t, t=0.05, or any\n"
         "  --module FILE        the plug-in to load (default libQelRovFacets.so, next to qelhost)\n"
         "  --list-module        list what the plug-in registered with the host\n"
         "  --export-json FILE   write the model (JSON or STEP) to FILE as a JSON model file and stop\n"
         "  --script FILE        run the review session's commands from FILE (without it the\n"
         "                       session reads a terminal with a prompt, or standard input)\n"
         "  --demo               run a short scripted review of the model with the panel\n"
         "  --setting REPO/KEY[=VALUE]\n"
         "                       print a user setting, or write and save it; given alone,\n"
         "                       only the value is printed (\"not set\" when absent)\n"
         "  --thumbnail NAME     write the thumbnail of the view or capture NAME as PNG (\"*\":\n"
         "                       every one); needs --output; may be repeated\n"
         "  --output FILE        where the --thumbnail before it goes (a folder for \"*\");\n"
         "                       with report or batch, see below\n"
         "  --picture FILE       write the 3D viewer's picture of the whole model as PNG\n"
         "  --widgets [--json]   print the panel's widgets over the model's facets and stop\n"
         "  --port N             with serve: the port of the review page (default: a free one)\n"
         "  --output DIR         with report: the report folder (annotations.csv, index.html,\n"
         "                       thumbnails), replaced only once complete; with batch: the\n"
         "                       folder of the reports, one folder per model, and index.html\n"
         "  --jobs N             with batch: reports made at a time (default: the processors)\n"
         "  --timeout S          with batch: seconds a model may take before its child is\n"
         "                       killed (default 120)\n"
         "  --index DIR          with batch: rebuild DIR/index.html from its report folders\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n";
}

bool QelHostOptions::ParseToleranceRange(const std::string& raw, QelToleranceRange& range, std::string& error) {
  std::string text;
  // Spaces are dropped, so "0.05 <= t < 0.2" becomes "0.05<=t<0.2".
  for (char c : raw)
    if (c != ' ') text += c;
  // Reset, so a failed parse leaves no bounds from an earlier call.
  range = {};
  if (text == "any") return true;
  size_t t = text.find('t');
  // Exactly one "t" must separate the lower bound from the upper bound.
  if (t == std::string::npos || text.find('t', t + 1) != std::string::npos) {
    error = "--tolerance '" + raw + "': write the range around t, e.g. 0.05<=t<0.2";
    return false;
  }
  // For "0.05<=t<0.2", `before` is "0.05<=" and `after` is "<0.2".
  std::string before = text.substr(0, t), after = text.substr(t + 1);
  double value = 0;
  if (!before.empty()) {
    struct { const char* suffix; QelPropertyOperator op; } forms[] = {
        {"<=", QelPropertyOperatorGreaterOrEqual}, {"<", QelPropertyOperatorGreater}, {"=", QelPropertyOperatorEqual}};
    bool matched = false;
    for (const auto& form : forms) {
      std::string suffix = form.suffix;
      // The size test requires a number before the operator. A suffix that matches but leaves no
      // valid number, such as "=" on "0.05<=", falls through to the next form.
      if (before.size() > suffix.size() && before.compare(before.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          ParseNumber(before.substr(0, before.size() - suffix.size()), value)) {
        range.leftOp = form.op;
        range.left = value;
        matched = true;
        break;
      }
    }
    if (!matched) {
      error = "--tolerance '" + raw + "': '" + before + "' is not a lower bound such as 0.05<= or 0.05<";
      return false;
    }
  }
  if (!after.empty()) {
    // "t=0.05" is taken as an equality, but only when no lower bound precedes t.
    if (after[0] == '=' && before.empty() && ParseNumber(after.substr(1), value)) {
      range.leftOp = QelPropertyOperatorEqual;
      range.left = value;
      return true;
    }
    // "<=" is checked first, so it is never mistaken for "<" followed by "=0.2".
    bool orEqual = after.rfind("<=", 0) == 0;
    bool less = !orEqual && after.rfind('<', 0) == 0;
    if ((!orEqual && !less) || !ParseNumber(after.substr(orEqual ? 2 : 1), value) ||
        range.leftOp == QelPropertyOperatorEqual) {
      error = "--tolerance '" + raw + "': '" + after + "' is not an upper bound such as <0.2 or <=0.2";
      return false;
    }
    range.rightOp = orEqual ? QelPropertyOperatorLessOrEqual : QelPropertyOperatorLess;
    range.right = value;
  }
  if (!range.left && !range.right) {
    error = "--tolerance '" + raw + "': give at least one bound, or 'any'";
    return false;
  }
  return true;
}

bool QelHostOptions::Parse(const std::vector<std::string>& args, QelHostOptions& options, std::string& error) {
  // Reset, so reused options keep nothing from an earlier parse.
  options = {};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Consumes the next argument as the value, so "--hide -x" hides "-x". The option is refused
    // when it is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option '" + arg + "' needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    // A mode word counts only as the first argument; later on it is taken as a model path.
    if (arg == "serve" && i == 0) {
      options.serve = true;
    } else if (arg == "report" && i == 0) {
      options.report = true;
    } else if (arg == "batch" && i == 0) {
      options.batch = true;
    } else if (arg == "--output" && (options.report || options.batch)) {
      if (!value(options.output)) return false;
      if (options.output.empty()) {
        error = "option '--output' needs a folder name, not an empty text";
        return false;
      }
    } else if (arg == "--index" && options.batch) {
      if (!value(options.indexFolder)) return false;
      if (options.indexFolder.empty()) {
        error = "option '--index' needs a folder name, not an empty text";
        return false;
      }
    } else if (arg == "--jobs" && options.batch) {
      if (!value(text)) return false;
      char* end = nullptr;
      const long jobs = std::strtol(text.c_str(), &end, 10);
      // strtol must consume all the text; "8x" and 0 are refused, and so is any overflowing value,
      // since it is above 1024.
      if (text.empty() || *end != '\0' || jobs < 1 || jobs > 1024) {
        error = "--jobs '" + text + "': give a number of reports at a time from 1 to 1024";
        return false;
      }
      options.jobs = static_cast<int>(jobs);
    } else if (arg == "--timeout" && options.batch) {
      double seconds = 0;
      if (!value(text)) return false;
      if (!ParseNumber(text, seconds) || seconds <= 0) {
        error = "--timeout '" + text + "': give the seconds a model may take, above 0";
        return false;
      }
      options.timeoutSeconds = seconds;
    } else if ((options.report || options.batch) && !arg.empty() && arg[0] == '-' && arg != "--script" &&
               arg != "--module" && arg != "-h" && arg != "--help" && arg != "-V" && arg != "--version") {
      error = "option '" + arg + "' cannot be used with " + (options.report ? "report" : "batch") +
              (arg == "--hide" || arg == "--show" || arg == "--default-only" || arg == "--tolerance"
                   ? "; give the session's commands in --script FILE"
                   : "");
      return false;
    } else if (options.batch && !arg.empty() && arg[0] != '-') {
      options.inputs.push_back(arg);
    } else if (arg == "--port") {
      if (!value(text)) return false;
      char* end = nullptr;
      const long port = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || port < 0 || port > 65535) {
        error = "--port '" + text + "': give a port from 0 to 65535";
        return false;
      }
      options.port = static_cast<int>(port);
      // The port is checked for form before mode, so "qelhost --port 8080" fails here.
      if (!options.serve) {
        error = "--port is for qelhost serve";
        return false;
      }
    } else if (arg == "-h" || arg == "--help") {
      // Help returns at once, so arguments after it are not checked: "--help --bogus" still shows
      // help.
      options.action = Action::Help;
      return true;
    } else if (arg == "-V" || arg == "--version") {
      options.action = Action::Version;
      return true;
    } else if (arg == "--hide" || arg == "--show") {
      if (!value(text)) return false;
      options.displayChanges.push_back({text, arg == "--show"});
    } else if (arg == "--default-only") {
      options.defaultOnly = true;
    } else if (arg == "--tolerance") {
      QelToleranceRange range;
      if (!value(text) || !ParseToleranceRange(text, range, error)) return false;
      // A later --tolerance replaces an earlier one, while repeated --hide and --show options are
      // all kept in order.
      options.tolerance = range;
    } else if (arg == "--module") {
      if (!value(options.modulePath)) return false;
      if (options.modulePath.empty()) {
        error = "option '--module' needs a file name, not an empty text";
        return false;
      }
    } else if (arg == "--script") {
      if (!value(options.scriptPath)) return false;
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--export-json") {
      if (!value(options.exportJsonPath)) return false;
      if (options.exportJsonPath.empty()) {
        error = "option '--export-json' needs a file name, not an empty text";
        return false;
      }
    } else if (arg == "--list-module") {
      options.listModule = true;
    } else if (arg == "--setting") {
      SettingRequest request;
      if (!value(text)) return false;
      if (!ParseSettingRequest(text, request)) {
        error = "--setting '" + text + "': write REPOSITORY/KEY or REPOSITORY/KEY=VALUE";
        return false;
      }
      options.settings.push_back(request);
    } else if (arg.empty()) {
      // An empty model path would otherwise mean "the sample" and hide the caller's mistake.
      error = "the model file name '' is empty";
      return false;
    } else if (arg[0] == '-') {
      error = "unknown option '" + arg + "'";
      return false;
    } else if (!options.modelPath.empty()) {
      error = "only one model file may be given ('" + options.modelPath + "', then '" + arg + "')";
      return false;
    } else {
      options.modelPath = arg;
    }
  }
  if (options.report && options.output.empty()) {
    error = "report needs --output DIR";
    return false;
  }
  // "batch --index DIR" stands alone, and any other batch run needs both a folder and inputs.
  if (options.batch && !options.indexFolder.empty()) {
    if (!options.inputs.empty() || !options.output.empty()) {
      error = "batch --index DIR takes no model and no --output";
      return false;
    }
  } else if (options.batch && (options.output.empty() || options.inputs.empty())) {
    error = options.output.empty() ? "batch needs --output DIR" : "batch needs model files or folders";
    return false;
  }
  // Serve refuses script, demo and export options whatever order they were given in.
  if (options.serve && (options.demo || !options.scriptPath.empty() || !options.exportJsonPath.empty())) {
    error = "serve runs no script, demo or export";
    return false;
  }
  return true;
}
