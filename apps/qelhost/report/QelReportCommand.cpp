#include "QelReportCommand.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "QelBaseUnknown.h"
#include "QelHostModelFiles.h"
#include "QelHostPictures.h"
#include "QelHostPlugin.h"
#include "QelHostSession.h"
#include "QelModelLoader.h"
#include "QelModelScene.h"
#include "QelPngWriter.h"
#include "QelReportContent.h"
#include "QelReportCsv.h"
#include "QelReportFolder.h"
#include "QelReportPage.h"
#include "QelReportSummary.h"
#include "QelReviewFramework.h"
#include "QelSettingRepository.h"
#include "QelAssert.h"

namespace {
std::string FileNameFor(size_t index, const std::string& alias) {
  char number[32];
  std::snprintf(number, sizeof number, "%03zu-", index + 1);
  std::string name = std::string("capture-") + number;
  for (char c : alias) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return name + ".png";
}

// Draws each capture's thumbnail into the folder; a capture that gives no picture is
// listed without one.
bool WriteThumbnails(void* module, QelBaseUnknown* root, QelReportContent& content, QelReportFolder& folder,
                     std::string& error) {
  QelReviewFramework::Register();  // the paths the toolbox builds for a capture
  auto viewer = QelMakeVar<Qel3DViewer>(576, 432);
  viewer->SetSceneSource(QelMakeVar<QelModelScene>(root).get());
  for (size_t i = 0; i < content.captures.size(); ++i) {
    auto& capture = content.captures[i];
    auto image = QelVar<QelPixelImage>::Adopt(
        QelHostPictures::Thumbnail(module, root, capture.object.get(), viewer.get()));
    std::string png;
    if (!image || !QelPngWriter::Encode(*image, png)) continue;
    const std::string name = FileNameFor(i, capture.name);
    if (!folder.WriteFile(name, png, error)) return false;
    capture.thumbnail = name;
  }
  return true;
}

// Tests only: stops the report with its temporary folder half written, as a hang in the
// middle of a report would, so that a batch's time limit and its interruption can be seen
// to leave no half-written report.
void TestHangHook() {
  if (QelGetEnv("QEL_TEST_REPORT_HANG") != "1") return;
  for (;;) ::pause();
}

int Write(const QelReportCommand::Request& request, QelHostSession& session, void* module,
          const std::string& name) {
  std::string error;
  if (!request.script.empty()) {
    std::ifstream script(request.script);
    if (!script) {
      std::fprintf(stderr, "qelhost: cannot read the script %s\n", request.script.c_str());
      return 1;
    }
    if (session.RunScript(script, request.script) != 0) return 1;
  }
  if (!session.Root()) {
    std::fprintf(stderr, "qelhost: report: the script closed the model; there is nothing to report\n");
    return 1;
  }
  QelReportContent content = QelReportContent::Collect(session, name);
  QelReportFolder folder(request.output);
  if (!folder.Create(error) || !WriteThumbnails(module, session.Root(), content, folder, error) ||
      !folder.WriteFile("annotations.csv", QelReportCsv::Text(content), error)) {
    std::fprintf(stderr, "qelhost: report: %s\n", error.c_str());
    return 1;
  }
  TestHangHook();
  if (!folder.WriteFile("index.html", QelReportPage::Html(content), error) ||
      !folder.WriteFile(QelReportSummary::kFileName, QelReportSummary::Of(content).Json(), error) ||
      !folder.Commit(error)) {
    std::fprintf(stderr, "qelhost: report: %s\n", error.c_str());
    return 1;
  }
  std::printf("report of %s: %zu annotation(s), %zu shown, %zu capture(s) -> %s\n", name.c_str(),
              content.annotations.size(), content.Shown(), content.captures.size(), request.output.c_str());
  return 0;
}
}  // namespace

int QelReportCommand::Run(const Request& request, const std::string& sampleText, const std::string& sampleName) {
  const int64_t objectsBefore = QelBaseUnknown::LiveObjectCount();
  const std::string name = request.model.empty() ? sampleName : request.model;
  std::string error;
  QelBaseUnknown_var root;
  const HRESULT loaded = request.model.empty() ? QelModelLoader::LoadText(sampleText, sampleName, root, error)
                                               : QelHostModelFiles::Load(request.model, root, error, std::cout);
  if (loaded != S_OK) {
    std::fprintf(stderr, "qelhost: %s\n", error.c_str());
    return 1;
  }
  std::fflush(stdout);
  void* module = QelHostPlugin::Load(request.modulePath, false, std::cout);
  if (!module) return 1;
  // The filters and reasons are read off the panel: it is there whatever a person's setting
  // for the workbench says. The value is written silently and never saved.
  if (QelSettingRepository* repository = QelSettingRepository::GetRepository("QelRovDataFiltering"))
    repository->WriteSetting((std::string("DataFilteringPanel_") + kDefaultWorkbench).c_str(), 1, 1);
  int status = 1;
  {
    QelHostSession session(std::cout, std::cerr);
    session.SetModule(module);
    if (session.Attach(root, name, error))
      status = Write(request, session, module, name);
    else
      std::fprintf(stderr, "qelhost: %s\n", error.c_str());
  }
  // The model goes before the plug-in: extensions it attached run the plug-in's code.
  root = nullptr;
  std::fflush(stdout);
  return QelHostPlugin::Unload(module, request.modulePath, objectsBefore, std::cout) ? status : 1;
}
