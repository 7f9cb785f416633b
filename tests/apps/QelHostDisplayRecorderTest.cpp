// Display changes recorded by the review session, with the plug-in loaded for real. A
// command whose work ends by an exception must not leave recording on: the objects seen
// changing would stay held past the model they belong to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ios>
#include <sstream>
#include <streambuf>

#include "QelApplicationFrame.h"
#include "QelBaseUnknown_WR.h"
#include "QelDelayedDestruction.h"
#include "QelHostSession.h"
#include "QelModelPrinter.h"
#include "QelModuleLoader.h"
#include "QelSettingRepository.h"

namespace {
// Output that refuses every write while `failing` is set, as a closed pipe does.
class RefusingBuffer : public std::streambuf {
 public:
  bool failing = false;

 protected:
  int_type overflow(int_type c) override { return failing ? traits_type::eof() : c; }
};

TEST(QelHostDisplayRecorder, ACommandThatThrowsHoldsNothingOfTheModelItsChangesCameFrom) {
  const std::string folder = std::filesystem::temp_directory_path() / "qel-display-recorder";
  std::filesystem::remove_all(folder);
  setenv("QEL_SETTINGS_DIR", folder.c_str(), 1);
  std::string error;
  void* module = QelModuleLoader::Load(QEL_MODULE_PATH, error);
  ASSERT_NE(module, nullptr) << error;
  {
    RefusingBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    QelHostSession session(out, err);
    ASSERT_TRUE(session.Open("", error)) << error;
    ASSERT_TRUE(session.Execute("tick \"Annotation Sets/No set\"", error)) << error;
    QelListValQelBaseUnknown_var found = QelModelPrinter::FindByAlias(session.Root(), "Assembly Notes");
    ASSERT_EQ(found.Size(), 1);
    const QelBaseUnknown_WR set(found[1]);
    found.RemoveAll();

    // `reset` shows the set again, then fails to say so.
    buffer.failing = true;
    out.exceptions(std::ios::badbit);
    EXPECT_THROW(session.Execute("reset", error), std::ios_base::failure);
    buffer.failing = false;
    out.exceptions(std::ios::goodbit);
    out.clear();

    // Another model takes the old one's place; nothing may keep the old one's objects.
    ASSERT_TRUE(session.Open("", error)) << error;
    QelDelayedDestruction::FlushIdle();
    EXPECT_FALSE(set.IsAlive());
  }
  QelModuleLoader::Unload(module);
  QelApplicationFrame::DestroyFrame();
  QelSettingRepository::ForgetRepositories();
  std::filesystem::remove_all(folder);
}
}  // namespace
