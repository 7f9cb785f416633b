/*
 * Builds a report folder in a uniquely named temporary sibling, then swaps it onto the target name
 * by renaming. Create makes the parent folders, clears dead writers' left-overs and makes the
 * temporary folder. WriteFile puts files into it. Commit renames an existing target aside, renames
 * the temporary folder onto the target, and only then deletes the old copy. Work names carry the
 * writer's process id and host, which OwnerOf parses back so RemoveStale can tell a dead local
 * writer's folders from others. The destructor deletes a temporary folder that was never
 * committed.
 */
#include "QelReportFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Infix of a folder still being written. Together with kAside, it is the marker OwnerOf looks for
// from the right of a name.
constexpr const char* kTemporary = ".tmp-";
constexpr const char* kAside = ".old-";

// Machines that share the output folder (a cluster's file system) each judge only their own
// writers' left-overs: a process id means nothing on another machine.
std::string HostName() {
  char name[256] = {};
  // Falls back to a fixed host name on failure. One byte of the buffer stays zero, so the name is
  // terminated even if gethostname truncates it.
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  std::string safe;
  // Every character other than a letter, digit or '-' becomes '_', so "node.a" becomes "node_a".
  // The '@' that separates the host part can therefore never appear inside it.
  for (const char* c = name; *c; ++c) safe += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') ? *c : '_';
  return safe;
}

// Example: target "out/r", process 412, host "h1" and the first call give "out/r.tmp-412-1@h1".
// The static counter keeps names from one process distinct across objects.
std::string Unique(const std::string& target, const char* infix) {
  static unsigned counter = 0;
  return target + infix + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "@" + HostName();
}

// The writer's process id in a work name, or 0 when the name is no work name. `local`:
// written on this machine (or by a writer that did not say where).
pid_t OwnerOf(const std::string& name, std::string& target, bool& local) {
  // Tries kTemporary before kAside. rfind takes the last occurrence, so a target name that itself
  // contains the infix still parses.
  for (const char* infix : {kTemporary, kAside}) {
    const size_t at = name.rfind(infix);
    // An infix at position 0 would leave no target name.
    if (at == std::string::npos || at == 0) continue;
    const std::string rest = name.substr(at + std::strlen(infix));
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    // The digits must run exactly up to the first dash and be positive, so "r.tmp-12x-3" or
    // "r.tmp-0-3" is no work name.
    if (end != rest.c_str() + dash || pid <= 0) continue;
    target = name.substr(0, at);
    const size_t host = rest.find('@', dash);
    // A name without an '@' part counts as written on this machine.
    local = host == std::string::npos || rest.substr(host + 1) == HostName();
    return static_cast<pid_t>(pid);
  }
  return 0;
}

// Signal 0 only tests whether the process exists. EPERM means it exists under another user, so it
// counts as alive.
bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }
}  // namespace

// Trims trailing slashes so parent_path and the sibling names refer to the folder itself. A lone
// "/" is kept.
QelReportFolder::QelReportFolder(std::string target) : target_(std::move(target)) {
  while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
}

QelReportFolder::~QelReportFolder() {
  // Nothing is removed when Create never succeeded or when Commit has already moved the folder
  // onto the target. Errors from remove_all are ignored.
  if (committed_ || temporary_.empty()) return;
  std::error_code ec;
  fs::remove_all(temporary_, ec);
}

bool QelReportFolder::IsWorkName(const std::string& name) {
  std::string target;
  bool local = false;
  return OwnerOf(name, target, local) != 0;
}

bool QelReportFolder::Create(std::string& error) {
  if (target_.empty()) {
    error = "the report folder name is empty";
    return false;
  }
  std::error_code ec;
  const fs::path parent = fs::path(target_).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      error = parent.string() + ": " + ec.message();
      return false;
    }
  }
  // Refuses a plain file at the target name before any work starts.
  if (fs::exists(target_, ec) && !fs::is_directory(target_, ec)) {
    error = target_ + ": exists and is not a folder";
    return false;
  }
  // Clears stale work folders from the parent before making a new one; a bare name uses the
  // current folder.
  RemoveStale(parent.empty() ? "." : parent.string());
  temporary_ = Unique(target_, kTemporary);
  // create_directory returns false without an error code when the name already exists, hence the
  // "already exists" text.
  if (!fs::create_directory(temporary_, ec)) {
    error = temporary_ + ": " + (ec ? ec.message() : std::string("already exists"));
    // Cleared so that the destructor and Commit treat the object as not created.
    temporary_.clear();
    return false;
  }
  return true;
}

bool QelReportFolder::WriteFile(const std::string& name, const std::string& bytes, std::string& error) {
  const std::string path = (fs::path(temporary_) / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    // The stream gives no cause, so errno is used if it is set, and EIO otherwise.
    error = path + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  return true;
}

bool QelReportFolder::Commit(std::string& error) {
  if (temporary_.empty()) {
    error = target_ + ": nothing to commit";
    return false;
  }
  std::error_code ec;
  std::string aside;
  // Renames an existing target aside rather than deleting it, so the old folder survives if the
  // next rename fails.
  if (fs::exists(target_, ec)) {
    aside = Unique(target_, kAside);
    if (std::rename(target_.c_str(), aside.c_str()) != 0) {
      error = target_ + ": cannot be set aside: " + std::strerror(errno);
      return false;
    }
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = target_ + ": " + std::strerror(errno);
    // Puts the old folder back. If that rename fails too, the old folder keeps its aside name, and
    // a later RemoveStale restores it once this process is gone.
    if (!aside.empty()) std::rename(aside.c_str(), target_.c_str());
    return false;
  }
  committed_ = true;
  // Deletes the old copy only after the new folder holds the target name.
  if (!aside.empty()) fs::remove_all(aside, ec);
  return true;
}

void QelReportFolder::RemoveStale(const std::string& parent) {
  std::error_code ec;
  std::vector<fs::path> stale;  // gathered first: the folder is not changed while it is read
  // An unreadable parent ends the scan quietly, with nothing removed.
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    std::string target;
    bool local = false;
    const pid_t owner = OwnerOf(it->path().filename().string(), target, local);
    // Collects only names whose writer ran on this machine and no longer exists.
    if (owner != 0 && local && !Alive(owner)) stale.push_back(it->path());
  }
  for (const fs::path& path : stale) {
    std::string target;
    bool local = false;
    const std::string name = path.filename().string();
    OwnerOf(name, target, local);
    std::error_code ignored;
    const fs::path targetPath = path.parent_path() / target;
    // Puts an aside folder back when its target name is free. Otherwise the folder is deleted:
    // either a temporary folder, or an aside folder that a newer one has replaced.
    if (name.find(kAside) != std::string::npos && !fs::exists(targetPath, ignored))
      fs::rename(path, targetPath, ignored);  // the writer died between its two renames
    else
      fs::remove_all(path, ignored);
  }
}
