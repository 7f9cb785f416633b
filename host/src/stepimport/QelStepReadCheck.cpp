/*
 * Compares what a STEP file declares with what its translation holds, and turns the translator's
 * own checks into lines for the user. `Missing` groups the scan's declared entities by kind, with
 * tessellated ones split by entity type. It then sets them against the names in the document's
 * dimension and tolerance tool, gathered by `NamesIn`, and against the view names it is given;
 * `Compare` turns each shortfall into one `QelModelNotRead`. `TransferFailures` walks the
 * translator's check list and places each dropped entity by its file number, with its type found
 * in the file text by `TypeOf`.
 */
#include "QelStepReadCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <StepData_StepModel.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDimTolObjects_DatumObject.hxx>
#include <XCAFDimTolObjects_DimensionObject.hxx>
#include <XCAFDimTolObjects_GeomToleranceObject.hxx>
#include <XCAFDoc_Datum.hxx>
#include <XCAFDoc_DimTolTool.hxx>
#include <XCAFDoc_Dimension.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GeomTolerance.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "QelStepDocumentLabels.h"

namespace {
using Kind = QelStepDataScan::Kind;

using Labels = QelStepDocumentLabels;

// The names the document holds of one kind, each as often as it holds it.
struct ReadNames {
  // Multisets, so a name read twice accounts for two declared entities.
  std::multiset<std::string> datums, tolerances, dimensions;
};

ReadNames NamesIn(const Handle(TDocStd_Document)& document) {
  ReadNames names;
  Handle(XCAFDoc_DimTolTool) tool = XCAFDoc_DocumentTool::DimTolTool(document->Main());
  TDF_LabelSequence labels;
  tool->GetDatumLabels(labels);
  // Datums are keyed by their name, tolerances and dimensions below by their semantic name;
  // `Missing` compares each kind against the matching field of the scan.
  Labels::ForEachObject<XCAFDoc_Datum>(labels, [&](const TDF_Label&, const auto& object) {
    names.datums.insert(Labels::Text(object->GetName()));
  });
  labels.Clear();
  tool->GetGeomToleranceLabels(labels);
  Labels::ForEachObject<XCAFDoc_GeomTolerance>(labels, [&](const TDF_Label&, const auto& object) {
    names.tolerances.insert(Labels::Text(object->GetSemanticName()));
  });
  labels.Clear();
  tool->GetDimensionLabels(labels);
  Labels::ForEachObject<XCAFDoc_Dimension>(labels, [&](const TDF_Label&, const auto& object) {
    // Labels and bare presentations come from other entities than the file's dimensions.
    const XCAFDimTolObjects_DimensionType type = object->GetType();
    if (type != XCAFDimTolObjects_DimensionType_CommonLabel &&
        type != XCAFDimTolObjects_DimensionType_DimensionPresentation)
      names.dimensions.insert(Labels::Text(object->GetSemanticName()));
  });
  return names;
}

// The declared entities of a kind that the read names do not account for: as many as the
// file declares beyond what was read, those whose name was not read named first.
void Compare(const std::vector<const QelStepDataScan::Declared*>& declared, std::multiset<std::string> read,
             bool byLastText, const std::string& kind, std::vector<QelModelNotRead>& out) {
  // Only a shortfall makes an entry: with 5 declared and 3 read, count is 2, while 3 declared and
  // 5 read adds nothing.
  if (declared.size() <= read.size()) return;
  QelModelNotRead missing{.kind = kind, .count = declared.size() - read.size()};
  for (const QelStepDataScan::Declared* d : declared) {
    // Each read name is used up once, so duplicates pair off one to one; datums match the scan's
    // last text, the letter, rather than the name.
    auto it = read.find(byLastText ? d->lastText : d->name);
    if (it != read.end()) {
      read.erase(it);
    } else if (missing.entities.size() < std::min(missing.count, QelStepReadCheck::kMaxNamed)) {
      missing.entities.push_back("#" + std::to_string(d->id));
    }
  }
  out.push_back(std::move(missing));
}
}  // namespace

// Finds the statement that defines `#id` and returns its first entity type name, or an empty
// string if no definition is found.
std::string QelStepReadCheck::TypeOf(std::string_view text, uint64_t id) {
  const std::string name = "#" + std::to_string(id);
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    // An instance's own name stands first in its statement and is followed by '='.
    if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1])) && text[at - 1] != ';') continue;
    size_t i = at + name.size();
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Requiring '=' after the number also rejects prefixes: searching "#12" in "#123=" reaches '3'
    // and moves on.
    if (i >= text.size() || text[i] != '=') continue;
    // Skipping '(' handles complex instances such as "#5=(A() B())", which yield the first type,
    // "A".
    for (++i; i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '('); ++i) {
    }
    size_t end = i;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    return std::string(text.substr(i, end - i));
  }
  return {};
}

std::vector<std::string> QelStepReadCheck::TransferFailures(STEPCAFControl_Reader& reader, std::string_view text) {
  std::vector<std::string> failures;
  // Without a work session, transfer reader, process or STEP model there is nothing to inspect,
  // and the list comes back empty.
  Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  if (session.IsNull() || session->TransferReader().IsNull()) return failures;
  Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  Handle(StepData_StepModel) model = Handle(StepData_StepModel)::DownCast(session->Model());
  if (process.IsNull() || model.IsNull()) return failures;
  const Interface_CheckIterator checks = process->CheckList(Standard_False);
  // The list is capped at kMaxNamed lines.
  for (checks.Start(); checks.More() && failures.size() < kMaxNamed; checks.Next()) {
    const Handle(Interface_Check)& check = checks.Value();
    if (check.IsNull()) continue;
    // A failure's first message wins; warnings are only consulted when the check has no failure.
    const char* reason = check->HasFailed() ? check->CFail(1) : nullptr;
    // A few warnings mean a part was dropped (a face of a damaged type leaves its shell
    // with "not mapped to TopoDS"); the others ("Missing seam-edge added") are repairs.
    for (int i = 1; !reason && i <= check->NbWarnings(); ++i) {
      const std::string warning = check->CWarning(i);
      if (warning.find("not mapped") != std::string::npos || warning.find("not translated") != std::string::npos)
        reason = check->CWarning(i);
    }
    if (!reason) continue;
    std::string where = "an entity";
    // The check's number indexes the model's entities; `IdentLabel` converts it to the file's own
    // #number, which `TypeOf` then looks up.
    if (checks.Number() > 0 && checks.Number() <= model->NbEntities()) {
      const int id = model->IdentLabel(model->Value(checks.Number()));
      where = "#" + std::to_string(id);
      const std::string type = TypeOf(text, static_cast<uint64_t>(id));
      if (!type.empty()) where += " (" + type + ")";
    }
    // Messages are trimmed at both ends before being joined after the location.
    std::string text = reason;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    failures.push_back(where + ": " + text);
  }
  return failures;
}

std::vector<QelModelNotRead> QelStepReadCheck::Missing(const QelStepDataScan& scan,
                                                       const Handle(TDocStd_Document)& document, bool annotationsRead,
                                                       const std::multiset<std::string>& views) {
  // Ordered maps keep the output in a stable order of kinds and tessellated types.
  std::map<Kind, std::vector<const QelStepDataScan::Declared*>> byKind;
  std::map<std::string, std::vector<const QelStepDataScan::Declared*>> tessellated;
  for (const QelStepDataScan::Declared& d : scan.Entities()) {
    if (d.kind == Kind::Tessellated) {
      tessellated[d.type].push_back(&d);
    } else {
      byKind[d.kind].push_back(&d);
    }
  }
  // When annotations were not read, the names are empty, so every declared datum, tolerance and
  // dimension is reported.
  const ReadNames read = annotationsRead ? NamesIn(document) : ReadNames{};
  std::vector<QelModelNotRead> out;
  // The translator repeats a datum for every tolerance that cites it: one per letter.
  const std::set<std::string> letters(read.datums.begin(), read.datums.end());
  Compare(byKind[Kind::Datum], {letters.begin(), letters.end()}, true, "datums", out);
  Compare(byKind[Kind::Tolerance], read.tolerances, false, "geometric tolerances", out);
  Compare(byKind[Kind::Dimension], read.dimensions, false, "dimensions", out);
  Compare(byKind[Kind::SavedView], views, false, "saved views", out);
  // This translator reads no tessellated shape of a part at all.
  for (const auto& [type, entities] : tessellated) {
    // With nothing read, every tessellated entity of the type counts as missing.
    std::multiset<std::string> none;
    Compare(entities, none, false, "tessellated shapes (" + type + ")", out);
  }
  return out;
}
