// Importing each NIST annotation test model, against a bare OpenCASCADE read, transfer and
// mesh of the same file with the same reader modes and tessellation tolerance: the cost of
// what the importer adds (its scan, the child process, the annotations, the model and its
// hand-back from its child). Processor time counts the children's too; each round runs
// both, so a change of the machine's load falls on both alike, and the counters are the
// medians of the rounds. The bare translation runs in a forked child too, so that this
// process stays as small as qelhost's (which never translates in its own memory): the
// translator's heap left here would make every later child of ours pay for copying its
// pages, which qelhost's children do not. The counters ours_ms, bare_ms and ratio (ours /
// bare, at most 1.15 is the target) are processor time per import; the wall_ counters the
// same in elapsed time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "QelStepImporter.h"

namespace {
// Processor time of this process and of its waited-for children, in seconds.
double CpuSeconds() {
  double total = 0.0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  return total;
}

// The imported model is dropped by the caller, after its clock stops: freeing a model is
// not part of importing it, as the bare side's document is never freed (its child exits).
bool Ours(const std::string& path, std::string& error, QelBaseUnknown_var& root) {
  std::vector<std::string> notes;
  return QelStepImporter::ImportFile(path, root, error, notes) == S_OK;
}

// The translator alone, as the importer sets it up, and each part meshed as the importer
// meshes it. Run in a child that ends right after, the document and reader are left to its
// exit, as the importer's child leaves them.
bool Bare(const std::string& path) {
  Message::DefaultMessenger()->ChangePrinters().Clear();
  Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document)& document = *new Handle(TDocStd_Document)();
  application->NewDocument("MDTV-XCAF", document);
  STEPCAFControl_Reader& reader = *new STEPCAFControl_Reader();
  reader.SetNameMode(true);
  reader.SetColorMode(false);
  reader.SetLayerMode(false);
  reader.SetPropsMode(false);
  reader.SetGDTMode(true);
  reader.SetViewMode(true);
  const bool ok = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document);
  if (ok) {
    TDF_LabelSequence shapes;
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetShapes(shapes);
    for (const TDF_Label& label : shapes) {
      if (XCAFDoc_ShapeTool::IsAssembly(label)) continue;
      const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
      Bnd_Box box;
      BRepBndLib::Add(shape, box, false);
      IMeshTools_Parameters parameters;
      parameters.Deflection = box.IsVoid() ? QelStepImporter::kMaxDeflection
                                           : std::clamp(std::sqrt(box.SquareExtent()) * QelStepImporter::kRelativeDeflection,
                                                        QelStepImporter::kMinDeflection, QelStepImporter::kMaxDeflection);
      parameters.Angle = QelStepImporter::kAngularDeflection;
      parameters.InParallel = true;
      BRepMesh_IncrementalMesh mesher(shape, parameters);
    }
  }
  return ok;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool BareInChild(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) _exit(Bare(path) ? 0 : 1);
  int status = 1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Import(benchmark::State& state, const std::string& path) {
  // One untimed round of each first: the file in the page cache, the translator's one-time
  // set-up done in this process, as in a qelhost that has opened a file before.
  std::string error;
  QelBaseUnknown_var root;
  if (!Ours(path, error, root) || !BareInChild(path)) {
    state.SkipWithError(error.empty() ? "the bare translation failed" : error.c_str());
    return;
  }
  root = nullptr;
  std::vector<double> oursCpu, bareCpu, oursWall, bareWall;
  for (auto _ : state) {
    // Each round runs both, in turns first, so that neither gains from the other's leftovers.
    const bool oursFirst = oursCpu.size() % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool ours = (turn == 0) == oursFirst;
      const double cpu = CpuSeconds(), wall = WallSeconds();
      if (ours ? !Ours(path, error, root) : !BareInChild(path)) {
        state.SkipWithError(ours ? error.c_str() : "the bare translation failed");
        return;
      }
      (ours ? oursCpu : bareCpu).push_back(CpuSeconds() - cpu);
      (ours ? oursWall : bareWall).push_back(WallSeconds() - wall);
      root = nullptr;
    }
  }
  // Medians: one round that a neighbour's burst of work slowed does not move them.
  const double ours = Median(oursCpu), bare = Median(bareCpu);
  state.counters["ours_ms"] = 1000.0 * ours;
  state.counters["bare_ms"] = 1000.0 * bare;
  state.counters["ratio"] = bare > 0.0 ? ours / bare : 0.0;
  state.counters["ours_wall_ms"] = 1000.0 * Median(oursWall);
  state.counters["bare_wall_ms"] = 1000.0 * Median(bareWall);
  state.counters["wall_ratio"] = Median(bareWall) > 0.0 ? Median(oursWall) / Median(bareWall) : 0.0;
}
}  // namespace

BENCHMARK_CAPTURE(Import, CTC01, std::string(QEL_NIST_MODELS) + "/nist_ctc_01_asme1_ap242-e1.stp")
    ->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(Import, FTC06, std::string(QEL_NIST_MODELS) + "/nist_ftc_06_asme1_ap242-e2.stp")
    ->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(Import, STC06, std::string(QEL_NIST_MODELS) + "/nist_stc_06_asme1_ap242-e3.stp")
    ->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_MAIN();
