// One model's review report: the CSV holds exactly the model's annotations with the states
// a script left, names that CSV and HTML must quote or escape come back whole, and a report
// folder is replaced only by a complete one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "QelReportCsv.h"
#include "QelReportFolder.h"
#include "QelReportPage.h"
#include "QelReportSummary.h"
#include "QelReportTestSupport.h"

namespace fs = std::filesystem;
using namespace QelReportTestSupport;

namespace {
// Environment for the report runs in this file: they all point QEL_SETTINGS_DIR at one folder in
// the build tree.
const std::vector<std::string> kEnv = {"QEL_SETTINGS_DIR=" + std::string(QEL_BINARY_DIR) +
                                       "/tests/apps/report-tests/settings"};

// The CSV's rows as maps from column to value, checked against the header first.
std::vector<std::map<std::string, std::string>> CsvRecords(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  const std::string text = ReadFile(path);
  // A parse failure is recorded but does not abort, so the rows read before the fault are still
  // checked below.
  EXPECT_TRUE(ParseCsv(text, rows)) << "not RFC 4180 CSV: " << path;
  std::vector<std::map<std::string, std::string>> records;
  if (rows.empty()) return records;
  // The first row must match QelReportCsv::Columns exactly, because its names become the keys of
  // every record.
  EXPECT_EQ(rows[0], QelReportCsv::Columns());
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r;
    std::map<std::string, std::string> record;
    // The loop is bound by both sizes, so a row of the wrong length, already reported above,
    // cannot index past either one; the columns it lacks are just absent from its map.
    for (size_t c = 0; c < rows[r].size() && c < rows[0].size(); ++c) record[rows[0][c]] = rows[r][c];
    records.push_back(std::move(record));
  }
  return records;
}

// Forks a child that exits at once and reaps it, which gives a pid whose process has ended; _exit
// keeps the child from running this process's exit handlers and from flushing its copied output
// buffers a second time.
pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// A value is quoted only when it holds a comma, a quote, CR or LF, and each inner quote is
// doubled: say "M" becomes "say ""M""" inside outer quotes. The empty value stays empty.
TEST(QelReportCsvTest, FieldsAreQuotedWhenTheyHoldACommaAQuoteOrALineEnd) {
  EXPECT_EQ(QelReportCsv::Field("Datum A"), "Datum A");
  EXPECT_EQ(QelReportCsv::Field(""), "");
  EXPECT_EQ(QelReportCsv::Field("a,b"), "\"a,b\"");
  EXPECT_EQ(QelReportCsv::Field("say \"M\""), "\"say \"\"M\"\"\"");
  EXPECT_EQ(QelReportCsv::Field("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(QelReportCsv::Field("cr\rhere"), "\"cr\rhere\"");
  EXPECT_EQ(QelReportCsv::Field("\u2300""0.05 \u24C2 | A"), "\u2300""0.05 \u24C2 | A") << "UTF-8 passes as it is";
}

TEST(QelReportCsvTest, AwkwardValuesReadBackWhole) {
  QelReportContent content;
  QelReportContent::Annotation a;
  a.product = "Assembly/Part, left";
  a.set = "Set \"one\"";
  a.name = "Note\r\nsecond line";
  a.kind = "Note";
  a.views = {"View, 1", "View 2"};
  a.why = {"row \"Annotation Types/By kind/Notes\" is not ticked", "its set \"x\" is hidden"};
  content.annotations.push_back(a);
  // A default-constructed annotation must still produce a full row.
  content.annotations.push_back({});
  std::vector<std::vector<std::string>> rows;
  const std::string text = QelReportCsv::Text(content);
  ASSERT_TRUE(ParseCsv(text, rows));
  // The header plus one row per annotation. If the CRLF inside the name were not quoted, ParseCsv
  // would split that record and this count would fail.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], a.product);
  EXPECT_EQ(rows[1][1], a.set);
  EXPECT_EQ(rows[1][2], a.name);
  // Lists such as views and reasons are joined with "; " into one field, and the quotes inside
  // them come back undoubled.
  EXPECT_EQ(rows[1][12], "View, 1; View 2");
  EXPECT_EQ(rows[1][15], "row \"Annotation Types/By kind/Notes\" is not ticked; its set \"x\" is hidden");
  EXPECT_EQ(rows[2][14], "no");
}

TEST(QelReportPageTest, EveryModelTextIsEscapedAndNothingIsFetchedFromElsewhere) {
  QelReportContent content;
  content.model = "<b>model</b>.json";
  content.unit = "mm";
  content.filters = {"kinds: no <Datums>"};
  content.notRead = {{"saved views & <drawings>", 2, {"#1", "#2"}}};
  QelReportContent::Annotation a;
  a.name = "<img src=x onerror=alert(1)>";
  a.set = "Set \"q\" & 'a'";
  a.why = {"row \"<x>\" is not ticked"};
  content.annotations.push_back(a);
  content.sets.push_back({a.set, {1, 0}});
  content.captures.push_back({a.set, "cap\"><script>alert(2)</script>", "", {0}, "capture-001-cap.png", {}});
  const std::string html = QelReportPage::Html(content);
  // Each fragment holds a character that HTML must escape: an angle bracket, an ampersand, or a
  // double or single quote. Finding one unchanged means some model text reached the page as it
  // was.
  for (const char* raw : {"<img src=x", "<script>alert", "<b>model", "<Datums>", "<drawings>", "Set \"q\"", "'a'"})
    EXPECT_EQ(html.find(raw), std::string::npos) << "unescaped: " << raw;
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(html.find("saved views &amp; &lt;drawings&gt;"), std::string::npos);
  EXPECT_NE(html.find("src=\"capture-001-cap.png\""), std::string::npos);
  // The page must reference nothing outside itself: no URL scheme, protocol-relative link, CSS
  // import or url().
  for (const char* remote : {"http:", "https:", "//cdn", "@import", "url("})
    EXPECT_EQ(html.find(remote), std::string::npos) << remote;
}

TEST(QelReportFolderTest, AnOldReportIsReplacedOnlyByACompleteOne) {
  const std::string parent = FreshFolder("folder-replace");
  const std::string target = parent + "/report";
  fs::create_directories(target);
  WriteFile(target + "/old.txt", "old");
  std::string error;
  {
    QelReportFolder folder(target);
    ASSERT_TRUE(folder.Create(error)) << error;
    ASSERT_TRUE(folder.WriteFile("half.txt", "half", error)) << error;
    // Given up before the commit, as a report whose script failed.
  }
  // Dropping the folder without Commit keeps the old report and removes its work folder.
  EXPECT_EQ(ReadFile(target + "/old.txt"), "old");
  EXPECT_TRUE(EntriesWith(parent, ".tmp-").empty());
  {
    QelReportFolder folder(target);
    ASSERT_TRUE(folder.Create(error)) << error;
    ASSERT_TRUE(folder.WriteFile("new.txt", "new", error)) << error;
    ASSERT_TRUE(folder.Commit(error)) << error;
  }
  EXPECT_FALSE(fs::exists(target + "/old.txt"));
  EXPECT_EQ(ReadFile(target + "/new.txt"), "new");
  // After Commit the parent holds only report. Any name with a dot in it would be a leftover work
  // folder or the old report set aside.
  EXPECT_EQ(EntriesWith(parent, "."), std::vector<std::string>()) << "no temporary or old folder is left";
}

TEST(QelReportFolderTest, WhatDeadWritersLeftIsClearedAndASetAsideReportComesBack) {
  const std::string parent = FreshFolder("folder-stale");
  const std::string dead = std::to_string(DeadPid());
  const std::string alive = std::to_string(::getpid());
  fs::create_directories(parent + "/a.tmp-" + dead + "-1");
  fs::create_directories(parent + "/b.old-" + dead + "-1");  // died between its renames: b is missing
  WriteFile(parent + "/b.old-" + dead + "-1/index.html", "kept");
  fs::create_directories(parent + "/c.tmp-" + alive + "-7");  // a writer at work
  fs::create_directories(parent + "/d.tmp-x");                // not a work name
  fs::create_directories(parent + "/e.tmp-" + dead + "-1@another-machine");  // its pid means nothing here
  // RemoveStale reads names of the form <name>.tmp-<pid>-<n> and <name>.old-<pid>-<n>. Here a is
  // removed, b.old goes back to b with its file, and c, d and e stay.
  QelReportFolder::RemoveStale(parent);
  EXPECT_FALSE(fs::exists(parent + "/a.tmp-" + dead + "-1"));
  EXPECT_EQ(ReadFile(parent + "/b/index.html"), "kept");
  EXPECT_TRUE(fs::exists(parent + "/c.tmp-" + alive + "-7"));
  EXPECT_TRUE(fs::exists(parent + "/d.tmp-x"));
  EXPECT_TRUE(fs::exists(parent + "/e.tmp-" + dead + "-1@another-machine"));
}

TEST(QelReportFolderTest, AFileInThePlaceOfTheFolderIsRefusedAndKept) {
  const std::string parent = FreshFolder("folder-file");
  WriteFile(parent + "/report", "mine");
  QelReportFolder folder(parent + "/report");
  std::string error;
  EXPECT_FALSE(folder.Create(error));
  // Create refuses a plain file at the target path and names that path in its message.
  EXPECT_NE(error.find("report: exists and is not a folder"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(parent + "/report"), "mine");
}

TEST(QelReportSummaryTest, ReadsBackWhatItWroteAndNamesWhatIsWrong) {
  const std::string folder = FreshFolder("summary");
  QelReportSummary summary;
  summary.model = "m\u00e9.json";
  summary.annotations = 7;
  summary.shown = 5;
  summary.kinds = {{"Datum", 2}, {"Dimension", 5}};
  WriteFile(folder + "/summary.json", summary.Json());
  QelReportSummary back;
  std::string error;
  ASSERT_TRUE(QelReportSummary::Read(folder + "/summary.json", back, error)) << error;
  EXPECT_EQ(back.model, summary.model);
  EXPECT_EQ(back.annotations, 7u);
  EXPECT_EQ(back.shown, 5u);
  EXPECT_EQ(back.kinds, summary.kinds);

  // Each broken text is paired with a piece its error must contain, down to a path inside an array
  // item such as $.kinds[0].count. Counts reject -1 and 1.5.
  const std::pair<const char*, const char*> broken[] = {
      {"[1]", "not a JSON object"},
      {"{\"format\": \"x\"}", "$.format"},
      {"{\"format\": 3}", "$.format"},
      {"{\"format\": \"qel-report-summary\", \"annotations\": -1}", "$.annotations: not a count"},
      {"{\"format\": \"qel-report-summary\", \"status\": 3}", "$.status: not a text"},
      {"{\"format\": \"qel-report-summary\", \"kinds\": [{\"kind\": \"Datum\", \"count\": 1.5}]}", "$.kinds[0].count"}};
  for (const auto& [text, mentions] : broken) {
    WriteFile(folder + "/bad.json", text);
    EXPECT_FALSE(QelReportSummary::Read(folder + "/bad.json", back, error)) << text;
    // Every error names the file it came from.
    EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(mentions), std::string::npos) << error;
  }
}

// The sample after a script that keeps the root product's own sets and unticks the datums:
// one row per annotation of the model file, no more, with the state the display holds.
TEST(QelReportCommandTest, TheCsvHoldsExactlyTheModelsAnnotationsWithTheirStatesAfterTheScript) {
  const std::string folder = FreshFolder("sample");
  WriteFile(folder + "/review.qel",
            "tick \"Annotation Sets/Root product sets\"\nuntick \"Annotation Types/By kind/Datums\"\n");
  // A broken contract aborts a development run: the report must meet none.
  std::vector<std::string> env = kEnv;
  env.push_back("QEL_DEVELOPMENT_STAGE=1");
  const ProgramRun run = Qelhost({"report", "--output", folder + "/out", "--script", folder + "/review.qel"}, env);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("internal check report"), std::string::npos) << run.err;
  // With no model argument, the report covers sample-product.json.
  EXPECT_NE(run.out.find("report of sample-product.json: 17 annotation(s)"), std::string::npos) << run.out;

  const auto model = nlohmann::json::parse(ReadFile(std::string(QEL_SOURCE_DIR) + "/data/sample-product.json"));
  // The pairs of set alias and annotation alias come from the model file itself. A multiset is
  // used so that two annotations with the same name in one set still count twice.
  std::multiset<std::pair<std::string, std::string>> expected, found;
  for (const auto& set : model["sets"])
    for (const auto& a : set["annotations"]) expected.insert({set["alias"].get<std::string>(), a["alias"].get<std::string>()});
  std::map<std::string, std::map<std::string, std::string>> byName;
  for (const auto& record : CsvRecords(folder + "/out/annotations.csv")) {
    found.insert({record.at("set"), record.at("name")});
    byName[record.at("name")] = record;
  }
  EXPECT_EQ(found, expected);

  // These are hidden by the set choice, and their reason names that choice.
  for (const char* name : {"Roughness Ra 1.6", "Fillet Weld 5", "Diameter 20 h6", "Heat Treatment Note"}) {
    EXPECT_EQ(byName[name]["shown"], "no") << name;
    EXPECT_NE(byName[name]["why hidden"].find("the choice \"Annotation Sets/Root product sets\" hides it"),
              std::string::npos)
        << name << ": " << byName[name]["why hidden"];
  }
  EXPECT_EQ(byName["Datum A"]["shown"], "no");
  EXPECT_EQ(byName["Datum A"]["value"], "A");
  EXPECT_EQ(byName["Datum A"]["unit"], "");
  // Datum A is hidden by the unticked Datums row, and its reason names its own letter's row
  // beneath it.
  EXPECT_EQ(byName["Datum A"]["why hidden"], "row \"Annotation Types/By kind/Datums/A\" is not ticked");
  for (const char* name : {"Flatness 0.05", "Position 0.1", "General Note"}) {
    EXPECT_EQ(byName[name]["shown"], "yes") << name;
    EXPECT_EQ(byName[name]["why hidden"], "") << name;
  }
  EXPECT_EQ(byName["Flatness 0.05"]["tolerance"], "0.05");
  EXPECT_EQ(byName["Flatness 0.05"]["kind"], "Geometrical tolerance");
  EXPECT_EQ(byName["Datum A"]["captures"], "Datum Setup; Tolerance Check");

  // The page and the summary say the same; every capture of a light set has its picture.
  const std::string html = ReadFile(folder + "/out/index.html");
  // The page lists the filters the script left, as short phrases.
  EXPECT_NE(html.find("<li>sets: root product sets</li>"), std::string::npos);
  EXPECT_NE(html.find("<li>kinds: no Datums</li>"), std::string::npos);
  QelReportSummary summary;
  std::string error;
  ASSERT_TRUE(QelReportSummary::Read(folder + "/out/summary.json", summary, error)) << error;
  EXPECT_EQ(summary.annotations, 17u);
  size_t shown = 0;
  // The shown count comes from byName, so the summary must agree with the CSV.
  for (const auto& [name, record] : byName) shown += record.at("shown") == "yes" ? 1 : 0;
  EXPECT_EQ(summary.shown, shown);
  EXPECT_FALSE(EntriesWith(folder + "/out", "capture-").empty());
  for (const std::string& png : EntriesWith(folder + "/out", ".png")) {
    // A PNG file has "PNG" in bytes 1 to 3, right after its first signature byte. Each .png file
    // must pass that check and also appear on the page as an image source.
    EXPECT_EQ(ReadFile(folder + "/out/" + png).substr(1, 3), "PNG") << png;
    EXPECT_NE(html.find("src=\"" + png + "\""), std::string::npos) << png << " is not on the page";
  }
}

TEST(QelReportCommandTest, NamesThatCsvAndHtmlMustQuoteComeBackWhole) {
  const std::string folder = FreshFolder("awkward");
  const std::vector<std::string> names = {"Datum \"A\", left", "Pos\u2300 <b>0.05</b>", "Line\nbreak & more",
                                          "Angle 60"};
  // ModelJson makes the first name datum A, makes the name starting with Angle an angle dimension,
  // and makes the rest position tolerances that reference datums A and B.
  auto model = nlohmann::json::parse(ModelJson("Set, \"quoted\" & <tagged>", names, "Cap <script>x</script>"));
  model["notRead"] = {{{"kind", "saved views <drawn>"}, {"count", 3}, {"entities", {"#11", "#12"}}}};
  WriteFile(folder + "/awkward.json", model.dump());
  const ProgramRun run = Qelhost({"report", folder + "/awkward.json", "--output", folder + "/out"}, kEnv);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = CsvRecords(folder + "/out/annotations.csv");
  // There is one record per name, in the order the names were given, so records can be matched by
  // index.
  ASSERT_EQ(records.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(records[i].at("name"), names[i]);
    EXPECT_EQ(records[i].at("set"), "Set, \"quoted\" & <tagged>");
    EXPECT_EQ(records[i].at("product"), "Assembly/Part");
  }
  EXPECT_EQ(records[1].at("datums"), "A; B");
  EXPECT_EQ(records[1].at("unit"), "mm");
  EXPECT_EQ(records[1].at("captures"), "Cap <script>x</script>");
  // The angle value comes from nominal 60 with limits +0.5 and -0.5, written with degree signs.
  EXPECT_EQ(records[3].at("value"), "60\u00b0 \u00b10.5\u00b0");
  EXPECT_EQ(records[3].at("unit"), "\u00b0") << "an angle is not in the model's length unit";
  const std::string html = ReadFile(folder + "/out/index.html");
  EXPECT_EQ(html.find("<script>x"), std::string::npos);
  EXPECT_EQ(html.find("<b>0.05"), std::string::npos);
  EXPECT_NE(html.find("Cap &lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  // What the source held and was not read is told, and counted in the summary.
  EXPECT_NE(html.find("<li>3 saved views &lt;drawn&gt; <span class=\"meta\">(#11, #12, \u2026)</span></li>"),
            std::string::npos);
  // The summary counts the notRead entries, of which there is one here, and not their count field
  // of 3. The page line above lists the two known entities and an ellipsis for the rest.
  QelReportSummary summary;
  std::string error;
  ASSERT_TRUE(QelReportSummary::Read(folder + "/out/summary.json", summary, error)) << error;
  EXPECT_EQ(summary.notRead, 1u);
  EXPECT_EQ(summary.annotations, names.size());
}

// A person who closed the panel in their own sessions still gets its filters in a report,
// and their setting stays as they left it.
TEST(QelReportCommandTest, ThePanelIsThereWhateverThePersonsSettingSays) {
  const std::string folder = FreshFolder("panel-off");
  const std::vector<std::string> env = {"QEL_SETTINGS_DIR=" + folder + "/settings"};
  // A run with only --setting stores 0 for the panel in this test's own settings folder.
  ASSERT_EQ(Qelhost({"--setting", "QelRovDataFiltering/DataFilteringPanel_LumReview=0"}, env).status, 0);
  WriteFile(folder + "/review.qel", "untick \"Annotation Types/By kind/Welds\"\n");
  const ProgramRun run = Qelhost({"report", "--output", folder + "/out", "--script", folder + "/review.qel"}, env);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(folder + "/out/index.html").find("<li>kinds: no Welds"), std::string::npos);
  // Reading the setting back still gives 0, so the report showed the panel without changing the
  // stored setting.
  EXPECT_EQ(Qelhost({"--setting", "QelRovDataFiltering/DataFilteringPanel_LumReview"}, env).out, "0\n");
}

TEST(QelReportCommandTest, ARefusedModelOrScriptLeavesTheOldReportAsItWas) {
  const std::string folder = FreshFolder("refused");
  fs::create_directories(folder + "/out");
  WriteFile(folder + "/out/index.html", "the old report");
  WriteFile(folder + "/broken.json", "{\"format\": \"qel-product-model\", \"version\": 1, \"root\": {}}");
  ProgramRun run = Qelhost({"report", folder + "/broken.json", "--output", folder + "/out"}, kEnv);
  EXPECT_EQ(run.status, 1);
  // An empty root object is refused, and the error gives the file and the JSON path.
  EXPECT_NE(run.err.find("broken.json: $.root"), std::string::npos) << run.err;

  WriteFile(folder + "/bad.qel", "panel\ntick \"Annotation Sets/Nowhere\"\n");
  run = Qelhost({"report", "--output", folder + "/out", "--script", folder + "/bad.qel"}, kEnv);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("bad.qel:2: tick: no row"), std::string::npos) << run.err;

  EXPECT_EQ(ReadFile(folder + "/out/index.html"), "the old report");
  // The only entry whose name contains out is out itself, so no sibling work folder is left.
  EXPECT_EQ(EntriesWith(folder, "out"), std::vector<std::string>{"out"}) << "no temporary folder is left";
}
}  // namespace
