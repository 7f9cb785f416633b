// Many models at once: a refused, hanging or interrupted report costs its own file only,
// never leaves a half-written report folder, and the index page is rebuilt from the
// report folders alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "QelBatchIndex.h"
#include "QelBatchRunner.h"
#include "QelHostOptions.h"
#include "QelReportSummary.h"
#include "QelReportTestSupport.h"

namespace fs = std::filesystem;
using namespace QelReportTestSupport;

namespace {
// A "NAME=value" string, passed to Qelhost as an extra environment entry and to putenv in a forked
// child.
const std::string kSettings = "QEL_SETTINGS_DIR=" + std::string(QEL_BINARY_DIR) + "/tests/apps/report-tests/settings";

// A summary that cannot be read is recorded as a failure, and an empty summary is returned so that
// later checks still run.
QelReportSummary SummaryOf(const std::string& folder) {
  QelReportSummary summary;
  std::string error;
  EXPECT_TRUE(QelReportSummary::Read(folder + "/summary.json", summary, error)) << error;
  return summary;
}

TEST(QelBatchOptionsTest, BatchAndReportTakeTheirOwnOptionsAndRefuseTheRest) {
  QelHostOptions options;
  std::string error;
  // --script after the model names is still taken as an option, and the inputs keep their given
  // order.
  ASSERT_TRUE(QelHostOptions::Parse({"batch", "--output", "out", "--jobs", "3", "--timeout", "2.5", "a.stp", "models",
                                     "--script", "s.qel"},
                                    options, error))
      << error;
  EXPECT_TRUE(options.batch);
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.stp", "models"}));
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.timeoutSeconds, 2.5);
  EXPECT_EQ(options.scriptPath, "s.qel");
  ASSERT_TRUE(QelHostOptions::Parse({"report", "m.json", "--output", "out"}, options, error)) << error;
  EXPECT_TRUE(options.report);
  EXPECT_EQ(options.modelPath, "m.json");
  ASSERT_TRUE(QelHostOptions::Parse({"batch", "--index", "out"}, options, error)) << error;
  EXPECT_EQ(options.indexFolder, "out");

  // Each entry pairs the arguments with a piece the message must contain, so the wording around
  // that piece can change.
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"report"}, "report needs --output DIR"},
      {{"report", "--output", ""}, "'--output' needs a folder name"},
      {{"report", "--output", "o", "--hide", "x"}, "give the session's commands in --script FILE"},
      {{"batch", "--output", "o"}, "batch needs model files or folders"},
      {{"batch", "a.json"}, "batch needs --output DIR"},
      {{"batch", "--output", "o", "--jobs", "0", "a.json"}, "--jobs '0'"},
      {{"batch", "--output", "o", "--timeout", "-1", "a.json"}, "--timeout '-1'"},
      {{"batch", "--index", "o", "a.json"}, "takes no model"},
      {{"--output", "o"}, "unknown option '--output'"},
      {{"report", "--jobs", "2", "--output", "o"}, "'--jobs' cannot be used with report"}};
  for (const auto& [args, mentions] : refused) {
    EXPECT_FALSE(QelHostOptions::Parse(args, options, error)) << args[0];
    EXPECT_NE(error.find(mentions), std::string::npos) << error;
  }
}

TEST(QelBatchRunnerTest, FoldersAreWalkedForModelFilesOutsideTheOutputAndNamedUniquely) {
  const std::string root = FreshFolder("walk");
  fs::create_directories(root + "/in/sub");
  fs::create_directories(root + "/in/out/m");
  for (const char* f : {"in/b.STEP", "in/a.json", "in/sub/a.stp", "in/notes.txt", "in/out/m/summary.json", "x.step"})
    WriteFile(root + "/" + f, "");
  std::vector<std::string> files;
  std::string error;
  // notes.txt is not a model. Everything under in/out is skipped because it is the output folder.
  // Extensions match in either case, as b.STEP shows. Files in a folder come back in name order,
  // not in the order written.
  ASSERT_TRUE(QelBatchRunner::ListModels({root + "/in", root + "/x.step"}, root + "/in/out", files, error)) << error;
  EXPECT_EQ(files, (std::vector<std::string>{root + "/in/a.json", root + "/in/b.STEP", root + "/in/sub/a.stp",
                                             root + "/x.step"}));
  // The second "a" becomes "a-2", a space becomes "_", the empty stem of ".json" gives
  // "model.json", and "index.step" gives "index".
  EXPECT_EQ(QelBatchRunner::FolderNames({"x/a.json", "y/a.stp", "z/a b.step", "w/.json", "v/index.step"}),
            (std::vector<std::string>{"a", "a-2", "a_b", "model.json", "index"}));
  EXPECT_FALSE(QelBatchRunner::ListModels({root + "/missing"}, "", files, error));
  EXPECT_NE(error.find("missing: no such file or folder"), std::string::npos) << error;
}

// Two good models and a broken one: the broken one is listed as refused with qelhost's own
// message, the others are reported, and the batch says it failed.
TEST(QelBatchRunnerTest, ABrokenFileIsRefusedWhileTheOthersAreReported) {
  const std::string root = FreshFolder("broken");
  fs::create_directories(root + "/models");
  WriteFile(root + "/models/good-1.json", ModelJson("Set 1", {"Datum A", "Position 1"}));
  WriteFile(root + "/models/good-2.json", ModelJson("Set 2", {"Datum A", "Position 1", "Position 2"}));
  // "sets" is a number rather than a list, so the loader refuses the whole file.
  WriteFile(root + "/models/broken.json", "{\"format\": \"qel-product-model\", \"version\": 1, \"sets\": 3}");
  const ProgramRun run = Qelhost({"batch", "--output", root + "/out", "--jobs", "2", root + "/models"}, {kSettings});
  // One refused model is enough to make the batch exit with 1.
  EXPECT_EQ(run.status, 1) << run.err;
  // The refused model counts as done as well as failed: 3 done, 1 failed.
  EXPECT_NE(run.err.find("[3 done, 1 failed, 0 left"), std::string::npos) << run.err;

  const QelReportSummary broken = SummaryOf(root + "/out/broken");
  EXPECT_EQ(broken.status, "refused");
  EXPECT_NE(broken.reason.find("broken.json: $"), std::string::npos) << broken.reason;
  // The refused model's folder holds only its summary.
  EXPECT_EQ(EntriesWith(root + "/out/broken", ""), std::vector<std::string>{"summary.json"});
  EXPECT_EQ(SummaryOf(root + "/out/good-1").annotations, 2u);
  EXPECT_EQ(SummaryOf(root + "/out/good-2").annotations, 3u);
  EXPECT_TRUE(fs::exists(root + "/out/good-2/annotations.csv"));

  const std::string index = ReadFile(root + "/out/index.html");
  EXPECT_NE(index.find("3 model(s): 2 reported, 1 not reported"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"good-1/index.html\">"), std::string::npos);
  EXPECT_NE(index.find("refused"), std::string::npos);
  // No temporary folder is left in the output.
  EXPECT_TRUE(EntriesWith(root + "/out", ".tmp-").empty());
}

// A child that hangs half-way through its report (the test hook) is killed at its time
// limit; its temporary folder goes and its folder says why there is no report.
TEST(QelBatchRunnerTest, AHangingChildIsKilledAtItsTimeLimitAndLeavesNoHalfWrittenReport) {
  const std::string root = FreshFolder("hang");
  WriteFile(root + "/slow.json", ModelJson("Set", {"Datum A"}));
  const auto start = std::chrono::steady_clock::now();
  // The environment entry makes the child hang half-way, and the time limit is 1 second.
  const ProgramRun run = Qelhost({"batch", "--output", root + "/out", "--timeout", "1", root + "/slow.json"},
                          {kSettings, "QEL_TEST_REPORT_HANG=1"});
  // The 30-second bound catches a batch that waits for the hanging child instead of killing it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(run.status, 1) << run.err;
  const QelReportSummary summary = SummaryOf(root + "/out/slow");
  EXPECT_EQ(summary.status, "timed out");
  EXPECT_NE(summary.reason.find("no report within 1 s"), std::string::npos) << summary.reason;
  EXPECT_EQ(EntriesWith(root + "/out/slow", ""), std::vector<std::string>{"summary.json"});
  EXPECT_TRUE(EntriesWith(root + "/out", ".tmp-").empty());
}

// SIGTERM to the batch while a child is half-way through: the child is killed, its
// temporary folder removed, and no report folder stands for the unfinished model.
TEST(QelBatchRunnerTest, AStoppedBatchLeavesNoHalfWrittenReport) {
  const std::string root = FreshFolder("stopped");
  WriteFile(root + "/model.json", ModelJson("Set", {"Datum A"}));
  const std::string out = root + "/out";
  // A fork, so the test knows the batch's process id and can send it SIGTERM while a child is
  // running.
  const pid_t batch = ::fork();
  if (batch == 0) {
    ::setenv("QEL_TEST_REPORT_HANG", "1", 1);
    ::putenv(const_cast<char*>(kSettings.c_str()));
    const std::string program = QEL_HOST_PROGRAM;
    // argv points into `args`, so `args` must live until execv; the list ends with the null
    // pointer execv needs.
    std::vector<std::string> args = {program, "batch", "--output", out, (root + "/model.json")};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  std::vector<std::string> temporary;
  // Polls at most 600 times, 50 ms apart (30 seconds), for the child's temporary folder.
  for (int i = 0; i < 600 && temporary.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    temporary = EntriesWith(out, "model.tmp-");
  }
  ASSERT_FALSE(temporary.empty()) << "the child never began its report";
  // The child's process id is in its folder's name: it must be gone with the batch.
  const pid_t child = static_cast<pid_t>(std::stol(temporary[0].substr(temporary[0].find(".tmp-") + 5)));
  ::kill(batch, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(batch, &status, 0), batch);
  ASSERT_TRUE(WIFEXITED(status));
  // The batch stopped by SIGTERM must exit normally with status 130.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // Signal 0 only checks whether the process exists; a nonzero result means the child is gone.
  EXPECT_NE(::kill(child, 0), 0) << "the child outlived the batch";
  EXPECT_TRUE(EntriesWith(out, ".tmp-").empty());
  EXPECT_FALSE(fs::exists(out + "/model"));
  // The index page is still written for what the stopped batch had done.
  EXPECT_TRUE(fs::exists(out + "/index.html")) << "the page lists what was done";
}

// A child that dies on a signal half-way through its report (a stand-in for qelhost that
// makes its temporary folder as a report does, then crashes): listed as crashed, with
// nothing of its half-written folder left; the model after it is still run.
TEST(QelBatchRunnerTest, AChildKilledMidReportLeavesNoHalfWrittenReport) {
  const std::string root = FreshFolder("crash");
  WriteFile(root + "/first.json", "{}");
  WriteFile(root + "/second.json", "{}");
  // Arguments: report FILE --output DIR.
  WriteFile(root + "/fake-qelhost",
            "#!/bin/sh\n"
            "case \"$2\" in *first*) mkdir \"$4.tmp-$$-1\" && echo half > \"$4.tmp-$$-1/annotations.csv\" && "
            "echo 'qelhost: drawing the thumbnails' >&2 && kill -SEGV $$ ;; esac\n"
            "mkdir -p \"$4\" && printf '{\"format\": \"qel-report-summary\", \"annotations\": 4}' > \"$4/summary.json\"\n");
  // The script must be executable, since the runner starts it as the program.
  fs::permissions(root + "/fake-qelhost", fs::perms::owner_all);
  QelBatchRunner::Options options;
  options.inputs = {root + "/first.json", root + "/second.json"};
  options.output = root + "/out";
  // One job, so first.json finishes, by crashing, before second.json starts.
  options.jobs = 1;
  options.program = root + "/fake-qelhost";
  options.progress = false;
  QelBatchRunner::Result result;
  EXPECT_EQ(QelBatchRunner::Run(options, result), 1);
  ASSERT_EQ(result.outcomes.size(), 2u);
  EXPECT_EQ(result.failed, 1u);
  EXPECT_EQ(result.outcomes[0].summary.status, "crashed");
  // Signal 11 is the SEGV the script sends itself; the reason also quotes its last line on stderr.
  EXPECT_NE(result.outcomes[0].summary.reason.find("signal 11"), std::string::npos) << result.outcomes[0].summary.reason;
  EXPECT_NE(result.outcomes[0].summary.reason.find("drawing the thumbnails"), std::string::npos);
  EXPECT_EQ(result.outcomes[1].summary.status, "reported");
  // The 4 comes from the summary the script writes for the second model.
  EXPECT_EQ(result.outcomes[1].summary.annotations, 4u);
  EXPECT_TRUE(EntriesWith(root + "/out", ".tmp-").empty());
  // Only the summary remains where the script left a half-written annotations.csv.
  EXPECT_EQ(EntriesWith(root + "/out/first", ""), std::vector<std::string>{"summary.json"});
  EXPECT_EQ(SummaryOf(root + "/out/first").status, "crashed");
}

// Two files of one stem from two folders get a folder each.
TEST(QelBatchRunnerTest, FilesSharingAStemAreReportedIntoFoldersOfTheirOwn) {
  const std::string root = FreshFolder("stems");
  fs::create_directories(root + "/a");
  fs::create_directories(root + "/b");
  WriteFile(root + "/a/part.json", ModelJson("Set A", {"Datum A"}));
  WriteFile(root + "/b/part.json", ModelJson("Set B", {"Datum A", "Position 1"}));
  const ProgramRun run = Qelhost({"batch", "--output", root + "/out", root + "/a", root + "/b"}, {kSettings});
  ASSERT_EQ(run.status, 0) << run.err;
  // Inputs are taken in the order given, so a/part.json gets "part" and b/part.json gets "part-2".
  EXPECT_EQ(SummaryOf(root + "/out/part").annotations, 1u);
  EXPECT_EQ(SummaryOf(root + "/out/part-2").annotations, 2u);
  EXPECT_NE(ReadFile(root + "/out/part-2/annotations.csv").find("Set B"), std::string::npos);
}

// Report folders made by separate runs (one per machine, say) copied into one folder give
// one index page; an unreadable summary is listed as such rather than dropped.
TEST(QelBatchIndexTest, TheIndexIsRebuiltFromReportFoldersMadeAnywhere) {
  const std::string root = FreshFolder("index");
  WriteFile(root + "/one.json", ModelJson("Set", {"Datum A", "Position 1"}));
  WriteFile(root + "/two.json", ModelJson("Set", {"Datum A"}));
  // One folder is made by a report run directly inside "all".
  ASSERT_EQ(Qelhost({"report", root + "/one.json", "--output", root + "/all/one"}, {kSettings}).status, 0);
  ASSERT_EQ(Qelhost({"batch", "--output", root + "/elsewhere", root + "/two.json"}, {kSettings}).status, 0);
  // The second folder is made by a batch elsewhere and then moved in, so the index depends on
  // nothing that batch kept.
  fs::rename(root + "/elsewhere/two", root + "/all/two");
  fs::create_directories(root + "/all/three");
  // "many" is not a count, so this summary must be listed as unreadable, not dropped.
  WriteFile(root + "/all/three/summary.json", "{\"format\": \"qel-report-summary\", \"annotations\": \"many\"}");
  // A folder without a summary.json is not a report folder and is not listed.
  fs::create_directories(root + "/all/not-a-report");

  const ProgramRun run = Qelhost({"batch", "--index", root + "/all"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("lists 3 report folder(s)"), std::string::npos) << run.out;
  const auto entries = QelBatchIndex::Read(root + "/all");
  // Entries come in folder-name order (one, three, two), which is why the unreadable one is
  // entries[1].
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].summary.annotations, 2u);
  EXPECT_EQ(entries[1].summary.status, "unreadable");
  EXPECT_NE(entries[1].summary.reason.find("$.annotations: not a count"), std::string::npos);
  EXPECT_EQ(entries[2].summary.status, "reported");
  const std::string html = ReadFile(root + "/all/index.html");
  EXPECT_NE(html.find("3 model(s): 2 reported, 1 not reported"), std::string::npos);

  // Indexing a folder that does not exist fails with status 1.
  EXPECT_EQ(Qelhost({"batch", "--index", root + "/none"}).status, 1);
}
}  // namespace
