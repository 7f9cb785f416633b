#include "QelStepImporter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <csignal>
#include <cstring>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "QelModelBuilder.h"
#include "QelStepChildProcess.h"
#include "QelStepDataScan.h"
#include "QelStepDocumentLabels.h"
#include "QelStepReadCheck.h"
#include "QelStepFileHeader.h"
#include "QelStepModelTape.h"
#include "QelStepPmiReader.h"
#include "QelStepTessellator.h"

namespace {
// The loader's own bound on the depth of the product tree (docs/model-format.md).
constexpr int kMaxProductDepth = 200;

// Tells the caller's progress function the current stage and the overall position, once
// per whole percent so that a fine-grained translation does not flood a terminal.
class ProgressRelay : public Message_ProgressIndicator {
 public:
  explicit ProgressRelay(const QelStepImportOptions& options) : options_(options) {}
  void Enter(const char* stage) {
    stage_ = stage;
    Tell(GetPosition(), true);
  }
  void Show(const Message_ProgressScope&, const Standard_Boolean force) override { Tell(GetPosition(), force); }

 private:
  void Tell(double done, bool force) {
    const int percent = static_cast<int>(done * 100.0);
    if (!options_.progress || (!force && percent == lastPercent_)) return;
    lastPercent_ = percent;
    options_.progress(stage_, done);
  }
  const QelStepImportOptions& options_;
  const char* stage_ = "reading";
  int lastPercent_ = -1;
};

// The translation library prints its own reports on standard output; a person gets ours.
void SilenceTranslator() {
  static const bool silenced = [] {
    Message::DefaultMessenger()->ChangePrinters().Clear();
    return true;
  }();
  (void)silenced;
}

std::string NameOf(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  std::string text = TCollection_AsciiString(name->Get()).ToCString();
  // An instance without a name of its own gets a generated "=>[0:1:1:2]" from the translator.
  if (text.rfind("=>", 0) == 0) return {};
  return text;
}

QelMathTransformation Placement(const gp_Trsf& t) {
  auto column = [&](int c) { return QelMathVector{t.Value(1, c), t.Value(2, c), t.Value(3, c)}; };
  return {column(1), column(2), column(3), column(4)};
}

// The shape labels that stand for a PRODUCT of the file (its product definitions), and how
// many the file holds. The translator also makes an assembly of a product whose shape
// representation is related to several representations (a solid and a wire body): its
// components are no products, and the product's own shape may then have no label at all.
struct FileProducts {
  std::unordered_set<std::string> labels;
  int count = 0;
};

FileProducts ProductLabels(STEPCAFControl_Reader& reader, const Handle(XCAFDoc_ShapeTool)& shapes) {
  FileProducts out;
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  if (session.IsNull() || session->Model().IsNull() || session->TransferReader().IsNull()) return out;
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  const Handle(Interface_InterfaceModel) model = session->Model();
  if (process.IsNull()) return out;
  for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient) entity = model->Value(i);
    if (entity.IsNull() || !entity->IsKind("StepBasic_ProductDefinition")) continue;
    ++out.count;
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process, entity);
    TDF_Label label;
    if (!shape.IsNull() && shapes->FindShape(shape, label)) out.labels.insert(QelStepDocumentLabels::Entry(label));
  }
  return out;
}

// Builds the product tree from the document's shape structure and collects, per part,
// the products that show its shape.
class ProductWalker {
 public:
  ProductWalker(QelStepModelTape& builder, FileProducts products) : builder_(builder), products_(std::move(products)) {}

  void Walk(const TDF_Label& prototype, const QelBaseUnknown_var& product, int depth) {
    const std::string entry = QelStepDocumentLabels::Entry(prototype);
    productOf.emplace(entry, product);
    if (!XCAFDoc_ShapeTool::IsAssembly(prototype) || OneProduct(prototype)) {
      Part& part = parts[entry];
      part.label = prototype;
      part.products.push_back(product);
      Gather(prototype, product, depth);
      return;
    }
    if (depth >= kMaxProductDepth) throw std::runtime_error("products nested more than 200 levels deep");
    ForEachComponent(prototype, [&](const TDF_Label& component, const TDF_Label& referred) {
      std::string alias = NameOf(component);
      if (alias.empty()) alias = NameOf(referred);
      if (alias.empty()) alias = "Part." + std::to_string(++unnamed_);
      QelBaseUnknown_var child = builder_.AddProduct(
          product, {.alias = alias, .placement = Placement(XCAFDoc_ShapeTool::GetLocation(component).Transformation())});
      Walk(referred, child, depth + 1);
      return true;
    });
  }

  // Calls fn(component, referred shape) for each component of an assembly that refers to a
  // shape, until fn answers false; false then.
  template <class Fn>
  static bool ForEachComponent(const TDF_Label& assembly, Fn&& fn) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(assembly, components);
    for (const TDF_Label& component : components) {
      TDF_Label referred;
      if (XCAFDoc_ShapeTool::GetReferredShape(component, referred) && !fn(component, referred)) return false;
    }
    return true;
  }

  struct Part {
    TDF_Label label;
    std::vector<QelBaseUnknown_var> products;
  };

  // An assembly none of whose components is a product of the file is the pieces of one
  // product's shape: that product shows them all and owns their annotations. A file of
  // one product is one product whatever labels its shape got.
  bool OneProduct(const TDF_Label& assembly) const {
    if (products_.labels.empty() && products_.count != 1) return false;
    return ForEachComponent(assembly, [&](const TDF_Label&, const TDF_Label& referred) {
      return products_.labels.count(QelStepDocumentLabels::Entry(referred)) == 0;
    });
  }

  void Gather(const TDF_Label& prototype, const QelBaseUnknown_var& product, int depth) {
    if (depth >= kMaxProductDepth) throw std::runtime_error("products nested more than 200 levels deep");
    ForEachComponent(prototype, [&](const TDF_Label&, const TDF_Label& referred) {
      if (productOf.emplace(QelStepDocumentLabels::Entry(referred), product).second)
        Gather(referred, product, depth + 1);
      return true;
    });
  }
  std::unordered_map<std::string, QelBaseUnknown_var> productOf;
  std::unordered_map<std::string, Part> parts;

 private:
  QelStepModelTape& builder_;
  FileProducts products_;
  int unnamed_ = 0;
};

// The translator's one-time set-up (its protocol tables, the document application), done
// in the caller once, so that each child inherits it instead of doing it again. Nothing of
// a file is read here, and no worker thread is started: a forked child has none of the
// caller's threads.
void PrepareTranslator() {
  static const bool prepared = [] {
    SilenceTranslator();
    STEPCAFControl_Reader reader;
    Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument("MDTV-XCAF", document);
    application->Close(document);
    return true;
  }();
  (void)prepared;
}

// In one read of the file's size: copying the stream's buffer through a string stream took
// twice as long for 1 MB, longer than the scan that follows.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read the file");
  const std::streamoff size = in.tellg();
  if (size < 0) throw std::runtime_error("cannot read the file");
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) throw std::runtime_error("cannot read the file");
  return text;
}

// Reading the semantic annotations failed where the shapes and views may still be read.
struct AnnotationFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string FailureText(const Standard_Failure& failure) {
  const char* text = failure.GetMessageString();
  return text && *text ? std::string(text) : std::string(failure.DynamicType()->Name());
}

// What the child hands back: "N <note>" lines, then "M" and the model's recording
// (QelStepModelTape), or "E <error>".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The most a model handed back may take, as much as a model file the loader reads.
constexpr size_t kMaxAnswerBytes = size_t(1) << 30;

// The limits of one translation: generous for what real files of that size need, and
// small enough that a file made to exhaust the machine is stopped.
QelStepChildProcess::Limits LimitsFor(size_t bytes) {
  const double megabytes = static_cast<double>(bytes) / (1 << 20);
  QelStepChildProcess::Limits limits;
  limits.cpuSeconds = 60.0 + 4.0 * megabytes;
  limits.wallSeconds = 2.0 * limits.cpuSeconds + 30.0;
  limits.memoryBytes = (size_t(4) << 30) + 64 * bytes;
  limits.answerBytes = kMaxAnswerBytes;
  return limits;
}

// What one translation makes: the translator's document and reader, and the model's
// recording. Translations run only in a child process, which ends right after answering:
// they are left to its exit, which frees them at once, where tearing the translator's
// model and ours down piece by piece cost about 3 % of an import.
struct Workspace {
  Handle(TDocStd_Document) document;
  STEPCAFControl_Reader reader;
  std::optional<QelStepModelTape> tape;
};
}  // namespace

bool QelStepImporter::IsStepFile(const std::string& path) {
  QelStepFileHeader header;
  std::string error;
  return QelStepFileHeader::Read(path, header, error) && header.isStep;
}

namespace {
// One translation of a scanned file into a model, in the child process (see Workspace): the
// model's recording (QelStepModelTape). False with `error` for a refused file; throws
// AnnotationFailure when `readAnnotations` and reading them failed, so that the caller can
// open the file without them.
bool Translate(const std::string& path, const std::string& text, const QelStepDataScan& scan, bool annotated,
               bool readAnnotations, const QelStepImportOptions& options, std::vector<std::string>& notes,
               std::string& error, std::string& model) {
  SilenceTranslator();
  Handle(ProgressRelay) progress = new ProgressRelay(options);
  Message_ProgressScope whole(progress->Start(), "import", 100);
  progress->Enter("reading");

  Workspace& work = *new Workspace();
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", work.document);
  STEPCAFControl_Reader& reader = work.reader;
  reader.SetNameMode(true);
  reader.SetColorMode(false);
  reader.SetLayerMode(false);
  reader.SetPropsMode(false);
  reader.SetGDTMode(annotated && readAnnotations);
  reader.SetViewMode(annotated);
  const IFSelect_ReturnStatus read = reader.ReadFile(path.c_str());
  whole.Next(50);
  if (read != IFSelect_RetDone) {
    error = path + ": the STEP file could not be read (its data section is not valid STEP)";
    return false;
  }
  if (reader.ChangeReader().NbRootsForTransfer() == 0) {
    error = path + ": the STEP file holds no product";
    return false;
  }
  progress->Enter("translating");
  bool transferred = false;
  try {
    transferred = reader.Transfer(work.document, whole.Next(30));
  } catch (const Standard_Failure& failure) {
    if (annotated && readAnnotations) throw AnnotationFailure(FailureText(failure));
    throw;
  }
  if (!transferred) {
    error = path + ": the STEP file could not be translated into shapes";
    return false;
  }
  // A part of a shape or a product that failed is not shown as if the file had none.
  const std::vector<std::string> failures = QelStepReadCheck::TransferFailures(reader, text);
  if (!failures.empty()) {
    error = path + ": the model would be incomplete: " + failures.front();
    if (failures.size() > 1) error += " (and " + std::to_string(failures.size() - 1) + " more)";
    return false;
  }
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(work.document->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  if (free.IsEmpty()) {
    error = path + ": the STEP file holds no product";
    return false;
  }

  // One top product is the root; several are gathered under a root named after the file.
  std::string rootAlias = free.Length() == 1 ? NameOf(free.First()) : std::string();
  if (rootAlias.empty()) rootAlias = std::filesystem::path(path).stem().string();
  QelStepModelTape& builder = work.tape.emplace(QelModelProductDesc{.alias = rootAlias});
  builder.SetSourceName(path);
  // The translator gives lengths in millimetres whatever the file's unit.
  builder.SetLengthUnit("mm");
  ProductWalker walker(builder, ProductLabels(reader, shapes));
  if (free.Length() == 1) {
    walker.Walk(free.First(), builder.Root(), 0);
  } else {
    for (const TDF_Label& top : free) {
      std::string alias = NameOf(top);
      if (alias.empty()) alias = "Part." + QelStepDocumentLabels::Entry(top);
      walker.Walk(top, builder.AddProduct(builder.Root(), {.alias = alias}), 1);
    }
  }

  progress->Enter("tessellating");
  Bnd_Box scene;
  {
    Message_ProgressScope meshing(whole.Next(17), "tessellating", static_cast<double>(walker.parts.size()));
    for (auto& [entry, part] : walker.parts) {
      const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(part.label);
      BRepBndLib::Add(shape, scene, false);
      std::shared_ptr<const QelMeshShape> mesh = QelStepTessellator::Mesh(shape, meshing.Next());
      if (!mesh) continue;
      for (const QelBaseUnknown_var& product : part.products) builder.SetShape(product, mesh);
    }
  }

  progress->Enter("annotations");
  std::multiset<std::string> viewsRead;
  if (annotated) {
    QelStepPmiReader pmi(work.document, builder, walker.productOf, text);
    QelMathPoint centre{};
    double size = 0.0;
    if (!scene.IsVoid()) {
      double x0, y0, z0, x1, y1, z1;
      scene.Get(x0, y0, z0, x1, y1, z1);
      centre = {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
      size = std::sqrt(scene.SquareExtent());
    }
    std::vector<std::string> left;
    try {
      pmi.Read(centre, size, left);
    } catch (const Standard_Failure& failure) {
      if (readAnnotations) throw AnnotationFailure(FailureText(failure));
      throw;
    }
    viewsRead = pmi.ViewNames();
    for (const std::string& line : left) notes.push_back(path + ": " + line);
    if (readAnnotations && pmi.AnnotationCount() == 0) notes.push_back(path + ": the file holds no semantic annotation");
  }
  std::vector<QelModelNotRead> missing =
      QelStepReadCheck::Missing(scan, work.document, annotated && readAnnotations, viewsRead);
  for (const QelModelNotRead& m : missing)
    notes.push_back(path + ": not read: " + std::to_string(m.count) + " " + m.kind);
  builder.SetNotRead(std::move(missing));
  whole.Next(3);
  progress->Enter("done");
  model = builder.Bytes();
  return true;
}

// The child's side: the whole translation, its answer as text (see OneLine).
std::string TranslateToText(const std::string& path, const std::string& text, const QelStepDataScan& scan,
                            bool annotated, const QelStepImportOptions& options) {
  std::vector<std::string> notes;
  std::string error;
  std::string model;
  bool translated = false;
  try {
    try {
      translated = Translate(path, text, scan, annotated, true, options, notes, error, model);
    } catch (const AnnotationFailure& failure) {
      notes.clear();
      error.clear();
      notes.push_back(path + ": the semantic annotations could not be read (" + failure.what() +
                      "): opened the shapes and saved views without them");
      translated = Translate(path, text, scan, annotated, false, options, notes, error, model);
    }
  } catch (const Standard_Failure& failure) {
    error = path + ": the STEP file could not be translated: " + FailureText(failure);
  } catch (const std::bad_alloc&) {
    error = path + ": not enough memory to import the file";
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
  }
  if (!translated) return "E " + OneLine(error.empty() ? path + ": the STEP file could not be translated" : error);
  std::string answer;
  for (const std::string& note : notes) answer += "N " + OneLine(note) + "\n";
  answer += "M\n";
  answer += model;
  return answer;
}

std::string SignalName(int signal) {
  const char* name = sigabbrev_np(signal);
  return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}
}  // namespace

HRESULT QelStepImporter::ImportFile(const std::string& path, QelBaseUnknown_var& root, std::string& error,
                                    std::vector<std::string>& notes, const QelStepImportOptions& options) {
  root = nullptr;
  error.clear();
  notes.clear();
  try {
    QelStepFileHeader header;
    if (!QelStepFileHeader::Read(path, header, error)) return E_FAIL;
    if (!header.isStep) {
      error = path + ": not a STEP file (it does not begin with ISO-10303-21;)";
      return E_FAIL;
    }
    if (!header.complete) {
      error = path + ": the STEP file is cut short (it does not end with END-ISO-10303-21;)";
      return E_FAIL;
    }
    const bool annotated = header.IsAP242();
    if (!annotated) {
      const std::string schema = header.schemas.empty() ? std::string("none") : header.schemas.front();
      notes.push_back(path + ": schema " + schema +
                      " is not AP242 and carries no semantic annotations: opened without annotations");
    }
    const std::string text = ReadWhole(path);
    QelStepDataScan scan;
    std::string scanError;
    if (!QelStepDataScan::Scan(text, scan, scanError)) {
      error = path + ": " + scanError;
      notes.clear();
      return E_FAIL;
    }

    // The translator is not safe against damaged data: it runs in a child process, so that
    // a crash or a runaway file costs the import, never the program.
    PrepareTranslator();
    const QelStepChildProcess::Limits limits = LimitsFor(text.size());
    const QelStepChildProcess::Outcome outcome = QelStepChildProcess::Run(
        [&] { return TranslateToText(path, text, scan, annotated, options); }, limits);
    if (!outcome.failure.empty()) {
      error = path + ": the STEP file could not be translated: " + outcome.failure;
    } else if (outcome.outOfTime) {
      error = path + ": the STEP file could not be translated within " +
              std::to_string(static_cast<int>(limits.cpuSeconds)) + " s of processor time";
    } else if (outcome.tooLarge) {
      error = path + ": the STEP file could not be translated: the translator's answer exceeds " +
              std::to_string(kMaxAnswerBytes >> 20) + " MB";
    } else if (outcome.signal != 0) {
      error = path + ": the STEP file could not be translated: the translator crashed on its data (" +
              SignalName(outcome.signal) + "); the file is damaged";
    } else if (!outcome.finished) {
      error = path + ": the STEP file could not be translated: the translator stopped without an answer";
    } else if (outcome.bytes.rfind("E ", 0) == 0) {
      error = OneLine(outcome.bytes.substr(2, 4096));
      // The child's own refusal names the file; anything else it says is not trusted to.
      if (error.rfind(path + ": ", 0) != 0) error = path + ": the STEP file could not be translated: " + error;
    } else {
      size_t at = 0;
      while (outcome.bytes.compare(at, 2, "N ") == 0) {
        const size_t end = outcome.bytes.find('\n', at);
        if (end == std::string::npos) break;
        notes.push_back(outcome.bytes.substr(at + 2, end - at - 2));
        at = end + 1;
      }
      std::string damage;
      if (outcome.bytes.compare(at, 2, "M\n") != 0) {
        error = path + ": the STEP file could not be translated: the translator's answer was cut";
      } else if (QelStepModelTape::Replay(std::string_view(outcome.bytes).substr(at + 2), root, damage) == S_OK) {
        return S_OK;
      } else {
        error = path + ": the STEP file could not be translated: the translator's answer is damaged (" + damage + ")";
      }
    }
  } catch (const std::bad_alloc&) {
    error = path + ": not enough memory to import the file";
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
  }
  root = nullptr;
  notes.clear();
  return E_FAIL;
}
