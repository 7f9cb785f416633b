/*
 * Runs a batch of models, each in its own qelhost "report" child process. The files are listed,
 * and each gets a unique folder name. Run starts up to `jobs` children, each in its own process
 * group with its stderr on a non-blocking pipe. Run then polls and drains those pipes, kills any
 * child past the time limit, and reaps ended children with wait4. `finish` turns each end into a
 * summary: either the child's own summary with the measured time added, or a failure summary
 * written alone into the model's folder. StopScope makes SIGINT and SIGTERM set stopRequested,
 * which the loop checks between rounds; on a stop the remaining children are killed and reaped,
 * leftover work folders are removed, and the index is still written.
 */
#include "QelBatchRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "QelBatchIndex.h"
#include "QelReportFolder.h"

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// Written only by the signal handler and by Run, and read by the loop between rounds.
volatile std::sig_atomic_t stopRequested = 0;
void OnStop(int) { stopRequested = 1; }

// SIGINT and SIGTERM stop the batch between two looks at its children, so that it can
// kill them and clear what they left; the old handlers come back at the end.
class StopScope {
 public:
  // The flag is reset so that a stop from an earlier run does not carry over. sa_flags is zero, so
  // there is no SA_RESTART: an interrupted wait4 fails with EINTR, which the final reaping loop
  // retries.
  StopScope() {
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = &OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~StopScope() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// The extension is compared in lower case, so "A.STEP" is taken; a name without an extension is
// not.
bool IsModelName(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".stp" || ext == ".step" || ext == ".json";
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One running report. It owns errFd until `finish` or the stop path closes it.
struct Child {
  size_t index = 0;  // into the files
  pid_t pid = -1;
  int errFd = -1;
  Clock::time_point start;
  std::string err;   // what it wrote on stderr, the first 64 KiB
  bool timedOut = false;
  bool closed = false;  // its stderr reached its end
};

// The child's last words: the last non-empty line of its stderr, without the program's
// prefix, which is where qelhost says why it refused a model.
std::string Reason(const std::string& err) {
  // For the stderr "qelhost: a.stp: bad header\n\n", the result is "a.stp: bad header". Trailing
  // spaces and carriage returns are trimmed, and blank lines are passed over.
  std::string last;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    std::string line = err.substr(at, end - at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) last = line;
    at = end + 1;
  }
  // "qelhost: " is 9 characters long.
  if (last.rfind("qelhost: ", 0) == 0) last = last.substr(9);
  return last;
}

// For signal 11 this gives "signal 11" followed by the system's name for it in brackets, or the
// number alone when strsignal gives null.
std::string SignalName(int signal) {
  const char* name = strsignal(signal);
  return "signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : std::string());
}

// Reads until the pipe is empty for now. A read of 0 means every writer has closed, so the child
// is marked closed. Bytes past the 64 KiB cap are still read but dropped, so a child writing a lot
// never blocks on a full pipe.
void Drain(Child& child) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(child.errFd, buffer, sizeof buffer);
    if (n > 0) {
      if (child.err.size() < (64u << 10)) child.err.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) child.closed = true;
    break;  // EAGAIN: nothing more for now
  }
}

// Forks one child running `program report FILE --output FOLDER`, adding --script and --module when
// they are set. On success the child's pid, its read end and its start time are filled in.
bool Start(const QelBatchRunner::Options& options, const std::string& program, const std::string& file,
           const std::string& folder, Child& child, std::string& error) {
  int pipeFds[2];
  // O_CLOEXEC keeps this pipe out of other children. The copy that dup2 puts on the child's stderr
  // does not carry the flag, so it survives execv.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("no pipe for a child: ") + std::strerror(errno);
    return false;
  }
  // The argument vector is built before fork, so the child only duplicates descriptors, resets
  // signals and calls execv.
  std::vector<std::string> args = {program, "report", file, "--output", folder};
  if (!options.script.empty()) args.insert(args.end(), {"--script", options.script});
  if (!options.modulePath.empty()) args.insert(args.end(), {"--module", options.modulePath});
  std::vector<char*> argv;
  // The pointers into `args` stay valid because `args` outlives the execv.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("cannot start a child: ") + std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return false;
  }
  if (pid == 0) {
    // A group of its own: the time limit kills the child and whatever it started.
    ::setpgid(0, 0);
    // stdin and stdout go to /dev/null. If /dev/null cannot be opened, they stay inherited.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
    }
    ::dup2(pipeFds[1], STDERR_FILENO);
    // A signal arriving between fork and exec then ends the child, instead of only setting the
    // copied flag.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    ::execv(program.c_str(), argv.data());
    // When execv fails, this message lands in the pipe and exit status 127 follows, so `finish`
    // records "refused" with the reason "cannot run ...".
    const std::string message = "qelhost: cannot run " + program + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also here: the parent may kill the group before the child ran
  ::close(pipeFds[1]);
  ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  // The write end was closed in the parent, so end of file on errFd arrives once the child and
  // everything it started have closed stderr.
  child.pid = pid;
  child.errFd = pipeFds[0];
  child.start = Clock::now();
  return true;
}

// The child's summary gains the time the batch measured, for the index page; replaced
// through a rename so the folder never holds half a summary.
void AddTime(const std::string& folder, const QelReportSummary& summary) {
  // Rewrites the summary with summary.Json() into a temporary file named after the process id.
  const fs::path path = fs::path(folder) / QelReportSummary::kFileName;
  const fs::path temporary = path.string() + ".tmp-" + std::to_string(::getpid()) + "-0";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << summary.Json();
    if (!out.flush()) return;
  }
  std::error_code ec;
  // If the rename fails, the temporary is removed and the child's own summary stays.
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
}

// Writes the folder of a model that was not reported: its summary and nothing else.
void WriteFailure(const std::string& target, const QelReportSummary& summary) {
  // Create, WriteFile and Commit run in that order, and the first failure stops the chain and
  // prints its error.
  QelReportFolder folder(target);
  std::string error;
  if (!folder.Create(error) || !folder.WriteFile(QelReportSummary::kFileName, summary.Json(), error) ||
      !folder.Commit(error))
    std::fprintf(stderr, "qelhost: batch: %s\n", error.c_str());
}
}  // namespace

// Inputs are taken in order. A folder is walked recursively for .stp, .step and .json files,
// sorted within that folder, while a file named directly is taken whatever its extension. `skip`
// (the output folder) is pruned from the walk so that earlier reports are not read as models. It
// fails on an input that does not exist or on a walk error, and `files` is cleared first.
bool QelBatchRunner::ListModels(const std::vector<std::string>& inputs, const std::string& skip,
                                std::vector<std::string>& files, std::string& error) {
  files.clear();
  std::error_code ec;
  // weakly_canonical lets a relative output path, or one with "..", still match the folders found.
  const fs::path skipPath = skip.empty() ? fs::path() : fs::weakly_canonical(skip, ec);
  for (const std::string& input : inputs) {
    if (fs::is_directory(input, ec)) {
      std::vector<std::string> found;
      fs::recursive_directory_iterator it(input, fs::directory_options::skip_permission_denied, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored)) {
          if (!skipPath.empty() && fs::weakly_canonical(it->path(), ignored) == skipPath) it.disable_recursion_pending();
          continue;
        }
        // Only regular files with a model extension are taken.
        if (IsModelName(it->path()) && it->is_regular_file(ignored)) found.push_back(it->path().string());
      }
      if (ec) {
        error = input + ": " + ec.message();
        return false;
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::exists(input, ec)) {
      files.push_back(input);
    } else {
      error = input + ": no such file or folder";
      return false;
    }
  }
  return true;
}

// Stems are reduced to letters, digits and "-_." with "_" for anything else, and clashes get -2,
// -3 and so on. "a/x y.stp" and "b/x y.step" become "x_y" and "x_y-2". A file with no usable stem,
// such as ".stp", becomes "model.stp", and "index.html.json" becomes "index.html-2", because
// "index.html" is reserved.
std::vector<std::string> QelBatchRunner::FolderNames(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  std::set<std::string> taken = {"index.html"};
  for (const std::string& file : files) {
    std::string stem;
    for (char c : fs::path(file).stem().string())
      stem += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    if (stem.empty() || stem[0] == '.') stem = "model" + stem;
    // A trailing "_" moves a name off the work names, which QelBatchIndex::Read would skip.
    if (QelReportFolder::IsWorkName(stem)) stem += "_";
    std::string name = stem;
    for (int n = 2; taken.count(name); ++n) name = stem + "-" + std::to_string(n);
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

int QelBatchRunner::Run(const Options& options, Result& result) {
  result = {};
  const Clock::time_point begin = Clock::now();
  std::string error;
  std::vector<std::string> files;
  // The output folder is passed as `skip`.
  if (!ListModels(options.inputs, options.output, files, error)) {
    std::fprintf(stderr, "qelhost: batch: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(options.output, ec);
  if (ec || !fs::is_directory(options.output, ec)) {
    std::fprintf(stderr, "qelhost: batch: %s: cannot be made a folder\n", options.output.c_str());
    return 1;
  }
  // Work left in the output folder by an earlier run goes before any child starts.
  QelReportFolder::RemoveStale(options.output);
  std::string program = options.program;
  // Defaults to the running executable itself, read from /proc/self/exe.
  if (program.empty()) program = fs::read_symlink("/proc/self/exe", ec).string();
  const std::vector<std::string> names = FolderNames(files);
  // When options.jobs is zero or less, the number of online processors is used, with a minimum of
  // 1.
  size_t jobs = options.jobs > 0 ? static_cast<size_t>(options.jobs)
                                 : static_cast<size_t>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
  result.outcomes.resize(files.size());
  // One outcome per file, in file order; `finish` fills in its summary.
  for (size_t i = 0; i < files.size(); ++i) result.outcomes[i] = {files[i], names[i], {}};

  // Holds the stop handlers until Run returns, which covers the final reaping too.
  const StopScope stopScope;
  std::vector<Child> running;
  size_t next = 0, done = 0;
  auto target = [&](size_t i) { return (fs::path(options.output) / names[i]).string(); };

  auto finish = [&](Child& child, int status, const rusage& usage) {
    Drain(child);
    ::close(child.errFd);
    // The user and system CPU time that wait4 reported for this child, in seconds.
    result.childCpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    Outcome& outcome = result.outcomes[child.index];
    QelReportSummary& summary = outcome.summary;
    summary.model = files[child.index];
    const double seconds = Since(child.start);
    std::string readError;
    // Success needs three things: no timeout, exit status 0, and a summary that can be read. The
    // model is then set back to the path the batch was given.
    if (!child.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        QelReportSummary::Read((fs::path(target(child.index)) / QelReportSummary::kFileName).string(), summary,
                               readError)) {
      summary.model = files[child.index];
      summary.seconds = seconds;
      AddTime(target(child.index), summary);
    } else {
      summary = {};
      summary.model = files[child.index];
      // Timeout is tested first because the kill also makes WIFSIGNALED true; a killed child
      // therefore reads "timed out", not "crashed".
      if (child.timedOut) {
        summary.status = "timed out";
        summary.reason = "no report within " + std::to_string(static_cast<int>(options.timeoutSeconds)) +
                         " s; the child was killed";
      } else if (WIFSIGNALED(status)) {
        summary.status = "crashed";
        summary.reason = "the child ended on " + SignalName(WTERMSIG(status));
        if (const std::string last = Reason(child.err); !last.empty()) summary.reason += ": " + last;
      } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        summary.status = "refused";
        summary.reason = Reason(child.err);
        if (summary.reason.empty()) summary.reason = "exit status " + std::to_string(WEXITSTATUS(status));
      } else {
        // The child exited with status 0 but left no readable summary, or ended in some other way
        // than an exit or a signal.
        summary.status = "failed";
        summary.reason = "the report has no summary: " + readError;
      }
      // What the child left half-written goes; the folder says why there is no report.
      QelReportFolder::RemoveStale(options.output);
      summary.seconds = seconds;
      WriteFailure(target(child.index), summary);
      ++result.failed;
    }
    // Set here again so the summary kept in `result` carries the time on both paths.
    summary.seconds = seconds;
    ++done;
    if (options.progress) {
      // qelhost's refusals start with the file's name, which the line already gives.
      std::string reason = summary.reason;
      // For file "m/a.stp" and reason "m/a.stp: bad header", the line shows "bad header".
      if (reason.rfind(files[child.index] + ": ", 0) == 0) reason = reason.substr(files[child.index].size() + 2);
      std::fprintf(stderr, "[%zu done, %zu failed, %zu left, %.1f s] %s %s%s%s\n", done, result.failed,
                   files.size() - done, Since(begin), summary.status.c_str(), files[child.index].c_str(),
                   reason.empty() ? "" : ": ", reason.c_str());
    }
  };

  // One round: start children up to `jobs`, wait for stderr output or a short pause, drain, then
  // check time limits and reap.
  while ((next < files.size() || !running.empty()) && !stopRequested) {
    while (running.size() < jobs && next < files.size()) {
      Child child;
      child.index = next++;
      // A child that cannot be started stops the whole batch as if it were interrupted. Its file
      // counts among those not reported.
      if (!Start(options, program, files[child.index], target(child.index), child, error)) {
        std::fprintf(stderr, "qelhost: batch: %s\n", error.c_str());
        stopRequested = 1;
        break;
      }
      running.push_back(std::move(child));
    }
    std::vector<pollfd> fds;
    for (const Child& c : running)
      if (!c.closed) fds.push_back({c.errFd, POLLIN, 0});
    // A child whose stderr is closed is only waited for: look again after a while.
    if (fds.empty() || ::poll(fds.data(), fds.size(), 50) == 0 || fds.size() < running.size()) ::usleep(20000);
    for (Child& c : running)
      if (!c.closed) Drain(c);
    for (size_t i = 0; i < running.size();) {
      Child& c = running[i];
      // The limit counts from Start. The negative pid kills the child's whole process group.
      if (!c.timedOut && Since(c.start) > options.timeoutSeconds) {
        c.timedOut = true;
        ::kill(-c.pid, SIGKILL);
      }
      int status = 0;
      rusage usage{};
      // WNOHANG returns 0 for a child still running, which is then checked again next round.
      const pid_t ended = ::wait4(c.pid, &status, WNOHANG, &usage);
      if (ended == c.pid) {
        // Ends anything the child started that is still running in its group.
        if (c.timedOut || WIFSIGNALED(status)) ::kill(-c.pid, SIGKILL);  // what it started goes too
        finish(c, status, usage);
        // `i` is not advanced, because the next child has moved into this slot.
        running.erase(running.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }

  if (stopRequested) {
    result.interrupted = true;
    // Every group is killed first, and then each child is reaped with a blocking wait.
    for (Child& c : running) ::kill(-c.pid, SIGKILL);
    for (Child& c : running) {
      int status = 0;
      rusage usage{};
      // A blocking wait, retried when a signal interrupts it.
      while (::wait4(c.pid, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      ::close(c.errFd);
    }
    // Removes the work that the killed children left half-written.
    QelReportFolder::RemoveStale(options.output);
    std::fprintf(stderr, "qelhost: batch stopped: %zu done, %zu failed, %zu not reported; no half-written report is left\n",
                 done, result.failed, files.size() - done);
  }
  result.wallSeconds = Since(begin);
  size_t listed = 0;
  // The index is written after a stop too. Failing to write it makes Run return 1, even when
  // interrupted.
  if (!QelBatchIndex::Write(options.output, error, &listed)) {
    std::fprintf(stderr, "qelhost: batch: %s\n", error.c_str());
    return 1;
  }
  if (options.progress)
    std::fprintf(stderr, "batch: %zu reported, %zu failed in %.1f s; %s lists %zu model(s)\n", done - result.failed,
                 result.failed, result.wallSeconds, (fs::path(options.output) / "index.html").c_str(), listed);
  // 130 is the shell's usual status for an end by SIGINT (128 + 2).
  if (result.interrupted) return 130;
  return result.failed ? 1 : 0;
}
