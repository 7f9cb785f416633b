#pragma once
// QelReportFolder: a report folder written completely or not at all. Files go into a
// temporary sibling (DIR.tmp-<pid>-<n>@<host>), which Commit renames to DIR; a DIR already there is
// renamed aside first and removed only once the new one is in place. Left-overs of
// processes that died on the way are cleared (or, for a folder set aside, put back) by the
// next writer on the same machine in the same parent folder.
#include <string>

class QelReportFolder {
 public:
  explicit QelReportFolder(std::string target);
  // Removes the temporary folder unless it was committed.
  ~QelReportFolder();
  QelReportFolder(const QelReportFolder&) = delete;
  QelReportFolder& operator=(const QelReportFolder&) = delete;

  // Makes the temporary folder (and the parent folders of DIR); false with `error`.
  bool Create(std::string& error);
  const std::string& Target() const { return target_; }
  const std::string& Temporary() const { return temporary_; }
  // Writes one file of the report into the temporary folder.
  bool WriteFile(const std::string& name, const std::string& bytes, std::string& error);
  bool Commit(std::string& error);

  // Clears what writers that are gone left in `parent`: their temporary folders, and the
  // old folders they had set aside (put back when nothing took their place).
  static void RemoveStale(const std::string& parent);
  // True for a name this class gives its temporary and set-aside folders.
  static bool IsWorkName(const std::string& name);

 private:
  std::string target_;
  std::string temporary_;
  bool committed_ = false;
};
