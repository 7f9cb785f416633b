/*
 * Builds the report content for one open model from every set the facet services list under the
 * root. For each set it first makes one row per element and keys it by object identity in a
 * per-set index; it then uses that index to attach view names to rows and, through each capture's
 * linked view, the rows a capture holds. Product paths are built once beforehand from the
 * occurrence tree. The panel rows are read once, so the filter summary and each hidden row's
 * reasons come from the same state. Counts are tallied only after all rows exist.
 */
#include "QelReportContent.h"

#include <cstdio>
#include <unordered_map>

#include "QelAnnotationComponents.h"
#include "QelAnnotationLabel.h"
#include "QelHostDisplayReasons.h"
#include "QelHostPanel.h"
#include "QelHostSession.h"
#include "QelIAlias.h"
#include "QelILumCapture.h"
#include "QelILumCollection.h"
#include "QelILumGeometry.h"
#include "QelILumNamingComponent.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelIPLMNavOccurrence.h"
#include "QelITPS.h"
#include "QelITPSType.h"
#include "QelITPSTypeClassifier.h"
#include "QelITPSView.h"
#include "QelRovFacetServices.h"
#include "QelTPSTypeCode.h"

namespace {
using QelHostDisplayReasons::IsShown;

// Gives "(no name)" both when the object has no alias interface and when its alias is empty.
std::string Alias(QelBaseUnknown* object) {
  QelUnicodeString alias;
  if (QelVar<QelIAlias> named{object}) named->GetAlias(alias);
  return alias.IsEmpty() ? std::string("(no name)") : alias.Utf8();
}

// %g keeps six significant digits and drops trailing zeros: 0.050 prints "0.05" and 1234567 prints
// "1.23457e+06".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Depth-first, each occurrence mapped to its slash-joined alias path: root "Assembly" with child
// "Part" gives "Assembly/Part". Keyed by GetImpl(), the same key the set-owner lookup uses; an
// occurrence met twice keeps the last path.
void ProductPaths(QelBaseUnknown* product, const std::string& parent,
                  std::unordered_map<const void*, std::string>& paths) {
  const std::string path = parent.empty() ? Alias(product) : parent + "/" + Alias(product);
  paths[product->GetImpl()] = path;
  QelListValQelBaseUnknown_var children;
  if (QelVar<QelIPLMNavOccurrence> occurrence{product}) occurrence->ListChildren(children);
  for (const auto& child : children) ProductPaths(child.get(), path, paths);
}

// A frame reads "symbol | zone | A | B": its compartments after the zone are the datum
// references, as the frame shows them.
std::vector<std::string> DatumsOf(const std::string& label) {
  // Splits on " | " exactly: "symbol | zone | A | B" gives four parts and returns {"A", "B"},
  // while a label of two parts or fewer, the empty one included, gives none.
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t bar = label.find(" | ", at);
    parts.push_back(label.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 3;
  }
  return parts.size() > 2 ? std::vector<std::string>(parts.begin() + 2, parts.end()) : std::vector<std::string>();
}

// The linear search keeps keys in first-seen order, which is the order the counts are listed in.
void Tally(std::vector<std::pair<std::string, QelReportContent::Count>>& counts, const std::string& key, bool shown) {
  for (auto& [name, count] : counts)
    if (name == key) {
      ++count.total;
      count.shown += shown ? 1 : 0;
      return;
    }
  counts.push_back({key, {1, shown ? 1u : 0u}});
}
}  // namespace

size_t QelReportContent::Shown() const {
  size_t shown = 0;
  for (const Annotation& a : annotations) shown += a.shown ? 1 : 0;
  return shown;
}

// The result of QelTPSKindOf must lie within 0..kQelTPSKindCount to index the names; codes of one
// kind share one name.
std::string QelReportContent::KindOf(int code) {
  static constexpr const char* kNames[kQelTPSKindCount + 1] = {
      "Other", "Datum", "Geometrical tolerance", "Dimension", "Roughness", "Weld", "Note", "Annotated geometry"};
  return kNames[QelTPSKindOf(code)];
}

QelReportContent QelReportContent::Collect(QelHostSession& session, const std::string& model) {
  QelReportContent content;
  content.model = model;
  QelBaseUnknown* root = session.Root();
  if (!root) return content;
  content.unit = QelAnnotationLabel::LengthUnit(root);
  content.notRead = QelModelBuilder::NotRead(root);

  // Without a panel the rows are empty, so no filters are listed and hidden rows get their reasons
  // from no rows.
  QelDbrFraPanel* panel = QelHostPanel::Find(session.Editor());
  // Long folded groups that are not all ticked make their rows: a hidden annotation's reason may be there.
  const std::vector<QelHostPanelRow> rows =
      panel ? QelHostPanel::ReadRowsWithFoldedOnes(panel) : std::vector<QelHostPanelRow>();
  for (const auto& part : QelHostDisplayReasons::Summary(rows)) content.filters.push_back(part.text);

  // One holder creates both components; each typed wrapper is taken before the holder is
  // reassigned, and either may be null, so every use is guarded.
  QelBaseUnknown_var component;
  QelLumInstantiateComponentBase(kQelSetComponent, component);
  QelVar<QelILumSetComponent> setComponent(component.get());
  QelLumInstantiateComponentBase(kQelNamingComponent, component);
  QelVar<QelILumNamingComponent> naming(component.get());

  std::unordered_map<const void*, std::string> productPaths;
  ProductPaths(root, "", productPaths);
  QelListValQelBaseUnknown_var allSets;
  QelRovFacetServices::ListAllSets(root, allSets, false);

  for (const auto& set : allSets) {
    QelVar<QelILumSet> lumSet(set.get());
    if (!lumSet) continue;
    const std::string setName = Alias(set.get());
    const bool setShown = IsShown(set.get());
    std::string product;
    QelBaseUnknown_var owner;
    // An unknown owner, or one outside the walked tree (operator[] then inserts an empty path),
    // leaves the product empty.
    if (setComponent && setComponent->GetSetOwner(set.get(), owner) == S_OK && owner)
      product = productPaths[owner->GetImpl()];
    // Entered now with zero counts, so the set keeps its model order and is listed even with no
    // elements.
    content.sets.push_back({setName, {}});

    // Per set: an element listed in a view of another set is not matched.
    std::unordered_map<const void*, size_t> index;  // annotation -> row, within this set
    QelVar<QelILumCollection> list;
    lumSet->GetElements(list);
    QelLumForEachItem(list.get(), [&](QelBaseUnknown* a) {
      Annotation row;
      row.product = product;
      row.set = setName;
      row.name = Alias(a);
      QelUnicodeString type, subType;
      if (naming) {
        naming->GetTypeName(a, type);
        naming->GetSubTypeName(a, subType);
      }
      row.type = type.Utf8();
      row.subType = subType.Utf8();
      QelBaseUnknown_var classifierOwner;
      double tolerance = 0;
      bool hasTolerance = false;
      // Type services, tolerance and default flag come from whichever of the two interfaces the
      // element has; with neither, the code stays 0.
      if (QelVar<QelITPS> tps{a}) {
        tps->GetTypeServices(classifierOwner);
        hasTolerance = tps->GetToleranceValue(tolerance) == S_OK;
        tps->IsDefaultAnnotation(row.isDefault);
      } else if (QelVar<QelILumGeometry> geometry{a}) {
        geometry->GetTypeServices(classifierOwner);
        hasTolerance = geometry->GetToleranceValue(tolerance) == S_OK;
        geometry->IsDefaultAnnotation(row.isDefault);
      }
      if (QelVar<QelITPSTypeClassifier> classifier{classifierOwner.get()}) {
        QelBaseUnknown_var typeObject;
        classifier->GetType(a, typeObject);
        if (QelVar<QelITPSType> t{typeObject.get()}) t->GetTypeCode(row.code);
      }
      row.kind = KindOf(row.code);
      row.value = QelAnnotationLabel::Text(a);
      // A datum says its letter, the name its row shows ("A" for "Datum A"); it has no unit.
      if (row.value.empty() && row.code == 3) row.value = QelHostDisplayReasons::RowName(a);
      row.datums = DatumsOf(row.value);
      if (hasTolerance) row.tolerance = Number(tolerance);
      // An angle's values are in degrees, whatever the model's length unit.
      if (hasTolerance || (!row.value.empty() && row.code != 3))
        row.unit = row.subType == "Angle" ? "\u00b0" : content.unit;
      // A hidden set hides every row in it; reasons are looked up only for hidden rows.
      row.shown = setShown && IsShown(a);
      if (!row.shown) row.why = QelHostDisplayReasons::WhyNotDrawn(a, rows, session.ActivatedCapture());
      index[a->GetImpl()] = content.annotations.size();
      content.annotations.push_back(std::move(row));
    });

    // Filled before the captures so that each capture can copy the rows its linked view holds.
    std::unordered_map<const void*, std::vector<size_t>> viewElements;
    lumSet->GetViews(list);
    QelLumForEachItem(list.get(), [&](QelBaseUnknown* v) {
      QelVar<QelILumCollection> elements;
      if (QelVar<QelITPSView> view{v}) view->GetElements(elements);
      std::vector<size_t>& held = viewElements[v->GetImpl()];
      const std::string viewName = Alias(v);
      QelLumForEachItem(elements.get(), [&](QelBaseUnknown* e) {
        auto found = index.find(e->GetImpl());
        if (found == index.end()) return;
        held.push_back(found->second);
        content.annotations[found->second].views.push_back(viewName);
      });
    });
    lumSet->GetCaptures(list);
    QelLumForEachItem(list.get(), [&](QelBaseUnknown* c) {
      Capture capture;
      capture.set = setName;
      capture.name = Alias(c);
      capture.object = QelBaseUnknown_var::Retain(c);
      // A capture without a readable link to a view is still listed, with an empty view and no
      // annotations.
      bool linked = false;
      QelBaseUnknown_var view;
      if (QelVar<QelILumCapture> lumCapture{c};
          lumCapture && lumCapture->IsLinkedToView(linked) == S_OK && linked && lumCapture->GetLinkedView(view) == S_OK &&
          view) {
        capture.view = Alias(view.get());
        capture.annotations = viewElements[view->GetImpl()];
        for (size_t i : capture.annotations) content.annotations[i].captures.push_back(capture.name);
      }
      content.captures.push_back(std::move(capture));
    });
  }

  // Kinds in the order the type facet lists them, then what belongs to none.
  for (int code : {3, 5, 6, 7, 8, 9, 13, 0})
    for (const Annotation& a : content.annotations)
      if (KindOf(a.code) == KindOf(code)) Tally(content.kinds, a.kind, a.shown);
  // Every set was entered at zero when met, so a set without elements stays at 0 of 0, and sets
  // sharing a name share one count.
  for (const Annotation& a : content.annotations) Tally(content.sets, a.set, a.shown);
  return content;
}
