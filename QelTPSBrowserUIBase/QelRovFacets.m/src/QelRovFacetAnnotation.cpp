/*
 * Builds and drives the annotation facet. Five fixed entries sit at positions 1 to 5: All, Type,
 * Custom with its seven kind groups, a default-annotation check box and a tolerance range check
 * box. Under Type and the kind groups, rows are rebuilt from the annotations of the visible sets.
 * Each pass lists those annotations once and runs the type build before the kind build, because
 * the type build records which annotations are text or dimension objects and the kind build reads
 * that record. Type rows are cleared before each Refresh or Rebuild, while annotation rows under
 * the kind groups are taken out and renewed in place when their annotation comes again.
 * ApplyPropertyChange writes the two switches into the group's filter data and then applies the
 * checked choice again.
 */
#include "QelRovFacetAnnotation.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QelAnnotationComponents.h"
#include "QelAssert.h"
#include "QelILumGeometry.h"
#include "QelILumNamingComponent.h"
#include "QelITPS.h"
#include "QelITPSDimVisu.h"
#include "QelITPSTextVisu.h"
#include "QelITPSType.h"
#include "QelITPSTypeClassifier.h"
#include "QelMsgCatalog.h"
#include "QelRovFacetFilterData.h"
#include "QelRovFacetGroup.h"
#include "QelRovFacetPropertyGroup.h"
#include "QelRovFacetPropertyItem.h"
#include "QelRovFacetPropertyItemCustomAnnot.h"
#include "QelRovFacetPropertyItemTypeAnnot.h"
#include "QelRovFacetServices.h"

namespace {
constexpr const char* kCatalog = "QelRovLumFacets";
constexpr const char* kKindCatalog = "QelTPSLightBase";
// Positions in PropertyList, counted from 1 in the order the constructor appends them; Refresh and
// CanBuild require exactly kPropertyCount entries.
constexpr int kPropertyCount = 5;
constexpr int kAll = 1;
constexpr int kType = 2;
constexpr int kCustom = 3;
constexpr int kDefaultAnnot = 4;
constexpr int kTolAnnot = 5;
constexpr int kTolRangeMode = 3;

// The constructor makes one kind group per word, in this order, so the group at position k under
// Custom carries the label of kKindWords[k - 1]. BuildKindRows files an annotation under the
// position that QelTPSKindOf returns.
constexpr const char* kKindWords[QelRovFacetAnnotation::KindCount] = {
    "Datums", "GeomTolerances", "Dimensions", "Roughness", "Welds", "Notes", "Geometries"};

QelUnicodeString Label(const char* key) { return QelMsgCatalog::BuildMessage(kCatalog, key); }

// Annotations answering to either interface get no type row and no kind row.
bool IsTextOrDimensionVisu(QelBaseUnknown* annotation) {
  return QelVar<QelITPSTextVisu>(annotation) || QelVar<QelITPSDimVisu>(annotation);
}

// The classifier reached from one annotation; null after a report when it gives none.
QelVar<QelITPSTypeClassifier> ClassifierFrom(QelBaseUnknown* annotation) {
  // Type services come from the annotation's QelITPS interface, or else from QelILumGeometry; an
  // annotation with neither is reported and gives null.
  QelBaseUnknown_var owner;
  if (QelVar<QelITPS> tps{annotation}) {
    tps->GetTypeServices(owner);
  } else if (QelVar<QelILumGeometry> geometry{annotation}) {
    geometry->GetTypeServices(owner);
  } else {
    QelAssertBool("QelITPS or QelILumGeometry");
    return nullptr;
  }
  QelVar<QelITPSTypeClassifier> classifier(owner.get());
  if (!classifier) QelAssertPointer("QelITPSTypeClassifier");
  return classifier;
}

// Where the rows of one pass are found by label. A label maps to the last child bearing
// it, which is what a search from the end of the children finds, without scanning them
// for each annotation.
struct TypeIndex {
  struct Group {
    QelRovFacetPropertyGroup* group;
    std::unordered_map<std::string, QelRovFacetPropertyItemTypeAnnot*> items;
  };
  // Keyed by the UTF-8 label of a type group, then by that of a sub-type row, as LabelOf and
  // typeName.Utf8() produce them.
  std::unordered_map<std::string, Group> groups;
};

// The annotation rows a kind group held before a pass. Passes list the annotations in the
// same order, so the row for the next annotation is usually the one after the last row
// renewed; when it is not (annotations came or went), the rows are indexed by annotation
// once, so a pass stays linear.
// An annotation row made by this facet, or null; exact class only, without a dynamic cast.
QelRovFacetPropertyItemCustomAnnot* AnnotationRow(QelBaseUnknown* entry) {
  QelRovFacetProperty* property = QelRovFacetProperty::From(entry);
  if (!property || property->GetMetaObject() != &QelRovFacetPropertyItemCustomAnnot::MetaObject()) return nullptr;
  return static_cast<QelRovFacetPropertyItemCustomAnnot*>(property);
}

// rows holds the old rows in their old order, next is the position expected to match, and used,
// indexed by position, stays empty until the first miss. For example, take old rows for A, B, C
// and a new pass A, C. A matches at 1 and next becomes 2. If B's row refuses C, Find marks
// position 1 used, indexes all three rows, finds C at 3 and sets next to 4, and B's row is left
// out of the group.
struct PreviousRows {
  QelListValQelBaseUnknown_var rows;
  int next = 1;
  std::unordered_map<QelBaseUnknown*, int> byAnnotation;  // built on the first miss
  std::vector<bool> used;

  // The group's own list is emptied, so rows go back into it only as annotations of this pass
  // claim them; rows never claimed end with this object.
  void Take(QelListValQelBaseUnknown_var& from) {
    std::swap(rows, from);
    from.RemoveAll();
  }

  // The renewed row for `annotation`, borrowed (the group it is added to holds it), or null.
  QelBaseUnknown* Renew(QelBaseUnknown* annotation, QelRovFacetFilterData* filterData) {
    // With no old rows, every annotation gets a new row.
    if (rows.Size() == 0) return nullptr;
    int position = next;
    if (position > rows.Size() || !Matches(position, annotation, filterData)) {
      position = Find(annotation);
      if (position == 0 || !Matches(position, annotation, filterData)) return nullptr;
    }
    // used is kept only once Find has built it. Until then positions are claimed in rising order,
    // and Find marks the ones below next when it builds.
    if (!used.empty()) used[static_cast<size_t>(position)] = true;
    next = position + 1;
    return rows[position].get();
  }

 private:
  bool Matches(int position, QelBaseUnknown* annotation, QelRovFacetFilterData* filterData) {
    // A row already claimed is refused, so each old row is renewed at most once per pass, even if
    // an annotation is listed twice.
    if (!used.empty() && used[static_cast<size_t>(position)]) return false;
    QelRovFacetPropertyItemCustomAnnot* row = AnnotationRow(rows[position].get());
    return row && row->Renew(annotation, filterData);
  }
  int Find(QelBaseUnknown* annotation) {
    if (used.empty()) {
      // Sized one past the row count because positions start at 1; positions below next were
      // already claimed on the fast path.
      used.assign(static_cast<size_t>(rows.Size()) + 1, false);
      for (int position = 1; position < next; ++position) used[static_cast<size_t>(position)] = true;
      byAnnotation.reserve(static_cast<size_t>(rows.Size()));
      for (int position = 1; position <= rows.Size(); ++position) {
        QelRovFacetPropertyItemCustomAnnot* row = AnnotationRow(rows[position].get());
        QelBaseUnknown_var object = row ? row->GetObject() : nullptr;
        // Keyed by implementation identity, so different interface handles to one annotation
        // match; emplace keeps the first position when two rows hold the same annotation.
        if (object) byAnnotation.emplace(object->GetImpl(), position);
      }
    }
    auto found = byAnnotation.find(annotation->GetImpl());
    return found == byAnnotation.end() ? 0 : found->second;
  }
};

// Labels are compared as UTF-8 strings.
std::string LabelOf(QelRovFacetProperty* property) {
  QelUnicodeString name;
  property->GetName(name);
  return name.Utf8();
}
}  // namespace

const QelMetaObject& QelRovFacetAnnotation::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelRovFacetAnnotation", QelMetaKind::Implementation, &QelRovFacet::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetAnnotation::GetMetaObject() const { return &MetaObject(); }

QelRovFacetAnnotation::QelRovFacetAnnotation(QelBaseUnknown* group) : QelRovFacet(group) {
  SetFacetName(Label("Annotation"));
  QelBaseUnknown* self = this;
  // Appending in this order gives All, Type, Custom, DefaultAnnot and TolAnnot the positions 1 to
  // 5 that the constants above name.
  auto all = QelMakeVar<QelRovFacetPropertyItem>(Label("Annotation.All"), self);
  PropertyList().Append(static_cast<QelBaseUnknown*>(all.get()));
  all->SetFlags(QelRovFacetProperty::FlagsRadio);
  auto type = QelMakeVar<QelRovFacetPropertyGroup>(Label("Annotation.Type"), QelUnicodeString(), self, false);
  PropertyList().Append(static_cast<QelBaseUnknown*>(type.get()));
  type->SetFlags(QelRovFacetProperty::FlagsRadio);
  auto custom = QelMakeVar<QelRovFacetPropertyGroup>(Label("Annotation.Custom"), QelUnicodeString(), self, false);
  PropertyList().Append(static_cast<QelBaseUnknown*>(custom.get()));
  custom->SetFlags(QelRovFacetProperty::FlagsRadio);
  // The seven kind groups are children of Custom, not of the facet.
  for (const char* word : kKindWords) {
    const std::string key = std::string("QelTPS.SubNode.") + word;
    const QelUnicodeString label = QelMsgCatalog::BuildMessage(kKindCatalog, key.c_str());
    // A missing catalog entry is reported, but the group is still made with an empty label, so
    // ClearKindRows and BuildKindRows still find seven groups.
    if (label.IsEmpty()) QelAssertBool(key.c_str());
    auto kind = QelMakeVar<QelRovFacetPropertyGroup>(label, QelUnicodeString(), static_cast<QelBaseUnknown*>(custom.get()),
                                                     false);
    custom->AddProperty(static_cast<QelBaseUnknown*>(kind.get()));
  }
  auto defaultAnnot = QelMakeVar<QelRovFacetPropertyItem>(Label("Annotation.DefaultAnnot"), self);
  PropertyList().Append(static_cast<QelBaseUnknown*>(defaultAnnot.get()));
  defaultAnnot->SetFlags(QelRovFacetProperty::FlagsCheckBox);
  auto tolAnnot = QelMakeVar<QelRovFacetPropertyItem>(Label("Annotation.TolAnnot"), self);
  PropertyList().Append(static_cast<QelBaseUnknown*>(tolAnnot.get()));
  tolAnnot->SetFlags(QelRovFacetProperty::FlagsCheckBoxRange);
  tolAnnot->SetRangeMode(kTolRangeMode);
}

QelRovFacetAnnotation::~QelRovFacetAnnotation() = default;

bool QelRovFacetAnnotation::IsProperty(int position, QelBaseUnknown* property) const {
  QelBaseUnknown* entry = const_cast<QelRovFacetAnnotation*>(this)->PropertyList()[position].get();
  return entry && property && entry->IsEqual(property);
}

void QelRovFacetAnnotation::Refresh() {
  // The fixed entries are reached by position, so the facet must still hold exactly five of them.
  if (!QelExpectTrue(PropertyList().Size() == kPropertyCount, "5 properties")) return;
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  // Without a root object, the type and kind rows are emptied and the choices keep their states.
  if (!root) {
    ClearDynamicProperties();
    return;
  }
  if (!QelExpectPointer(filterData, "QelRovFacetFilterData")) return;
  // Indexed by position - 1: All and Type become Unchecked and Custom becomes Checked, so a
  // refresh always starts from the kind choice.
  constexpr QelCheckState choices[] = {Unchecked, Unchecked, Checked};
  for (int position = kAll; position <= kCustom; ++position)
    if (QelRovFacetProperty* choice = PropertyAt(position)) choice->SetCheckState(choices[position - 1]);
  QelRovFacetProperty* defaultAnnot = PropertyAt(kDefaultAnnot);
  QelRovFacetProperty* tolAnnot = PropertyAt(kTolAnnot);
  if (!defaultAnnot || !tolAnnot) return;
  defaultAnnot->SetCheckState(filterData->DefaultAnnot ? Checked : Unchecked);
  tolAnnot->SetCheckState(filterData->TolAnnot ? Checked : Unchecked);
  // Type rows are dropped so the type build makes them fresh; kind rows survive into BuildKindRows
  // so they can be renewed.
  ClearTypeRows();
  BuildDynamicProperties(root.get(), filterData);
}

void QelRovFacetAnnotation::Rebuild() {
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  if (!root) {
    ClearDynamicProperties();
    return;
  }
  ClearTypeRows();
  BuildDynamicProperties(root.get(), filterData);
}

void QelRovFacetAnnotation::BuildDynamicProperties(QelBaseUnknown* root, QelRovFacetFilterData* filterData) {
  QelListValQelBaseUnknown_var annotations;
  if (root) QelRovFacetServices::ListAnnotationsOfVisibleSets(root, annotations);
  // One entry per listed annotation. The list counts from 1 but the vector from 0, so
  // BuildTypeRows writes 1 or 0 at position - 1 and BuildKindRows reads it there. For example,
  // annotation 3 found to be a text visu sits at index 2 and is not asked again. Null annotations
  // stay at -1.
  std::vector<signed char> visu(static_cast<size_t>(annotations.Size()), -1);
  BuildTypeRows(root, filterData, &annotations, &visu);
  BuildKindRows(root, filterData, &annotations, &visu);
}

HRESULT QelRovFacetAnnotation::BuildTypeProperties(QelBaseUnknown* root, QelRovFacetFilterData* filterData) {
  // Called alone, each build lists the annotations itself and no visu record is kept, so the kind
  // build asks every annotation.
  return BuildTypeRows(root, filterData, nullptr, nullptr);
}

void QelRovFacetAnnotation::ClearTypeRows() {
  if (QelRovFacetPropertyGroup* type = PropertyGroupAt(kType)) type->RemoveAllProperties();
}

HRESULT QelRovFacetAnnotation::BuildKindProperties(QelBaseUnknown* root, QelRovFacetFilterData* filterData) {
  return BuildKindRows(root, filterData, nullptr, nullptr);
}

void QelRovFacetAnnotation::ClearDynamicProperties() {
  QelRovFacetPropertyGroup* type = PropertyGroupAt(kType);
  if (!type) return;
  type->RemoveAllProperties();
  ClearKindRows();
}

void QelRovFacetAnnotation::ClearKindRows() {
  QelRovFacetPropertyGroup* custom = PropertyGroupAt(kCustom);
  if (!custom) return;
  const QelListValQelBaseUnknown_var& kinds = custom->GetPropertyList();
  // Exactly seven kind groups are expected; with any other count nothing is cleared.
  if (!QelExpectTrue(kinds.Size() == KindCount, "7 kind groups")) return;
  for (const QelBaseUnknown_var& entry : kinds) {
    auto* kind = QelSysDynamicCast<QelRovFacetPropertyGroup>(entry.get());
    if (!kind) {
      QelAssertPointer("QelRovFacetPropertyGroup");
      continue;
    }
    kind->RemoveAllProperties();
  }
}

bool QelRovFacetAnnotation::CanBuild(QelBaseUnknown* root, QelRovFacetFilterData* filterData) {
  return root && filterData && PropertyList().Size() == kPropertyCount;
}

HRESULT QelRovFacetAnnotation::BuildTypeRows(QelBaseUnknown* root, QelRovFacetFilterData* filterData,
                                             const QelListValQelBaseUnknown_var* listed,
                                             std::vector<signed char>* visu) {
  if (!QelExpectTrue(CanBuild(root, filterData), "root, filter data and 5 properties")) return E_UNEXPECTED;
  QelRovFacetPropertyGroup* type = PropertyGroupAt(kType);
  if (!type) return E_UNEXPECTED;

  // Rows left from an earlier pass are emptied and indexed, so that this pass finds them.
  TypeIndex index;
  for (const QelBaseUnknown_var& entry : type->GetPropertyList()) {
    auto* group = QelSysDynamicCast<QelRovFacetPropertyGroup>(entry.get());
    if (!group) {
      QelAssertPointer("QelRovFacetPropertyGroup");
      continue;
    }
    TypeIndex::Group& indexed = index.groups[LabelOf(group)];
    indexed = {group, {}};
    for (const QelBaseUnknown_var& child : group->GetPropertyList()) {
      auto* item = QelSysDynamicCast<QelRovFacetPropertyItemTypeAnnot>(child.get());
      if (!item) {
        QelAssertPointer("QelRovFacetPropertyItemTypeAnnot");
        continue;
      }
      item->ClearAnnotations();
      indexed.items[LabelOf(item)] = item;
    }
  }

  QelListValQelBaseUnknown_var own;
  if (!listed) QelRovFacetServices::ListAnnotationsOfVisibleSets(root, own);
  const QelListValQelBaseUnknown_var& annotations = listed ? *listed : own;
  // With nothing listed, the emptied rows stay and Type's check state is not refreshed.
  if (annotations.Size() == 0) return S_OK;
  QelBaseUnknown_var made;
  // The naming component supplies the type and sub-type names; it is made once per pass.
  QelLumInstantiateComponentBase(kQelNamingComponent, made);
  QelVar<QelILumNamingComponent> naming(made.get());
  if (!QelExpectPointer(naming, "QelILumNamingComponent")) return E_UNEXPECTED;
  for (int position = 1; position <= annotations.Size(); ++position) {
    const QelBaseUnknown_var& annotation = annotations[position];
    if (!annotation) {
      QelAssertNullHandler();
      continue;
    }
    const bool isVisu = IsTextOrDimensionVisu(annotation.get());
    // Recorded before the skip, so the kind build can pass over this annotation without asking
    // again.
    if (visu) (*visu)[static_cast<size_t>(position - 1)] = isVisu ? 1 : 0;
    if (isVisu) continue;
    QelUnicodeString typeName;
    QelUnicodeString subTypeName;
    naming->GetTypeName(annotation.get(), typeName);
    naming->GetSubTypeName(annotation.get(), subTypeName);
    // operator[] adds an entry with a null group for a new type name, and the next lines fill it.
    // For example, annotations typed X/a, X/b and X/a create group X with rows a and b, and the
    // third annotation joins row a.
    TypeIndex::Group& group = index.groups[typeName.Utf8()];
    if (!group.group) {
      auto created = QelMakeVar<QelRovFacetPropertyGroup>(typeName, QelUnicodeString(),
                                                       static_cast<QelBaseUnknown*>(type), false);
      type->AddProperty(static_cast<QelBaseUnknown*>(created.get()));
      group.group = created.get();
    }
    QelRovFacetPropertyItemTypeAnnot*& item = group.items[subTypeName.Utf8()];
    if (!item) {
      auto created = QelMakeVar<QelRovFacetPropertyItemTypeAnnot>(subTypeName, filterData,
                                                               static_cast<QelBaseUnknown*>(group.group));
      group.group->AddProperty(static_cast<QelBaseUnknown*>(created.get()));
      item = created.get();
    }
    item->AddAnnotation(annotation.get());
  }
  naming = nullptr;
  // Recomputes Type's check state from the rows just filled.
  type->RefreshCheckState();
  return S_OK;
}

HRESULT QelRovFacetAnnotation::BuildKindRows(QelBaseUnknown* root, QelRovFacetFilterData* filterData,
                                             const QelListValQelBaseUnknown_var* listed,
                                             const std::vector<signed char>* visu) {
  if (!QelExpectTrue(CanBuild(root, filterData), "root, filter data and 5 properties")) return E_UNEXPECTED;
  QelRovFacetPropertyGroup* custom = PropertyGroupAt(kCustom);
  if (!custom) return E_UNEXPECTED;
  const QelListValQelBaseUnknown_var& kinds = custom->GetPropertyList();
  if (!QelExpectTrue(kinds.Size() == KindCount, "7 kind groups")) return E_UNEXPECTED;
  // Resolved once: the annotations of a pass land in these seven groups. The rows of the
  // previous pass are taken out, to be renewed where their annotation comes again.
  QelRovFacetPropertyGroup* kindGroups[KindCount + 1] = {};
  PreviousRows previous[KindCount + 1];
  for (int kindIndex = 1; kindIndex <= KindCount; ++kindIndex) {
    kindGroups[kindIndex] = QelSysDynamicCast<QelRovFacetPropertyGroup>(kinds[kindIndex].get());
    if (!kindGroups[kindIndex]) continue;
    previous[kindIndex].Take(kindGroups[kindIndex]->GetPropertyList());
    // Reserved to the old row count, since a pass over the same annotations puts back the same
    // number of rows.
    kindGroups[kindIndex]->GetPropertyList().Reserve(previous[kindIndex].rows.Size());
  }
  QelListValQelBaseUnknown_var own;
  if (!listed) QelRovFacetServices::ListAnnotationsOfVisibleSets(root, own);
  const QelListValQelBaseUnknown_var& annotations = listed ? *listed : own;
  // Returning here leaves every kind group empty, and the old rows held in previous are dropped.
  if (annotations.Size() == 0) return S_OK;
  QelVar<QelITPSTypeClassifier> classifier;
  for (int position = 1; position <= annotations.Size(); ++position) {
    const QelBaseUnknown_var& annotation = annotations[position];
    if (!annotation) {
      QelAssertNullHandler();
      continue;
    }
    // The classifier comes from the first annotation that yields one and serves every later
    // annotation. An annotation that yields none is skipped, and the next one tries again.
    if (!classifier) {
      classifier = ClassifierFrom(annotation.get());
      if (!classifier) continue;
    }
    QelBaseUnknown_var typeObject;
    classifier->GetType(annotation.get(), typeObject);
    QelVar<QelITPSType> type(typeObject.get());
    if (!type) {
      const QelMetaObject* meta = annotation->GetMetaObject();
      QelAssertPointer(meta ? meta->Name() : "annotation");
      continue;
    }
    int code = 0;
    type->GetTypeCode(code);
    type = nullptr;
    typeObject = nullptr;
    // Flag notes get no kind row.
    if (code == static_cast<int>(QelTPSTypeCode::FlagNote)) continue;
    const signed char known = visu ? (*visu)[static_cast<size_t>(position - 1)] : -1;
    // A record of 1 skips the annotation and 0 needs no question; -1, meaning no record or a null
    // in the type build, asks the annotation here.
    if (known == 1 || (known < 0 && IsTextOrDimensionVisu(annotation.get()))) continue;
    const int kindIndex = QelTPSKindOf(code);
    // 0 means the type code belongs to no kind group.
    if (kindIndex == 0) {
      QelAssertBool("annotation type code of a kind");
      continue;
    }
    QelRovFacetPropertyGroup* kind = kindGroups[kindIndex];
    if (!kind) {
      QelAssertPointer("QelRovFacetPropertyGroup");
      continue;
    }
    // A renewed row goes back into its group in the new order; otherwise a new row is made for the
    // annotation.
    if (QelBaseUnknown* renewed = previous[kindIndex].Renew(annotation.get(), filterData)) {
      kind->AddProperty(renewed);
      continue;
    }
    auto item = QelMakeVar<QelRovFacetPropertyItemCustomAnnot>(annotation.get(), filterData,
                                                               static_cast<QelBaseUnknown*>(kind));
    kind->AddProperty(static_cast<QelBaseUnknown*>(item.get()));
  }
  classifier = nullptr;
  // Recomputes Custom's check state over the seven groups just filled.
  custom->RefreshCheckState();
  return S_OK;
}

HRESULT QelRovFacetAnnotation::ApplyPropertyChange(QelBaseUnknown* property) {
  if (!property || PropertyList().Size() != kPropertyCount) {
    QelAssertPointer(property ? "5 properties" : "property");
    return E_UNEXPECTED;
  }
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  // S_FALSE stops QelRovFacet::OnPropertyChanged from notifying the group.
  if (!root) return S_FALSE;
  if (!QelExpectPointer(filterData, "QelRovFacetFilterData")) return E_UNEXPECTED;
  // Choosing All shows every annotation of the visible sets through the filter data and returns;
  // the two switches are not touched.
  if (IsProperty(kAll, property)) {
    QelListValQelBaseUnknown_var annotations;
    QelRovFacetServices::ListAnnotationsOfVisibleSets(root.get(), annotations);
    QelRovFacetServices::EnableDisableDisplay(annotations, 1, filterData);
    return S_OK;
  }
  const bool isDefault = IsProperty(kDefaultAnnot, property);
  const bool isTolerance = IsProperty(kTolAnnot, property);
  // Changes to Type, Custom or any other entry need nothing here and return S_OK, so the group is
  // still notified.
  if (!isDefault && !isTolerance) return S_OK;
  auto* changed = QelSysDynamicCast<QelRovFacetProperty>(property);
  // A property that is not a QelRovFacetProperty reads as PartiallyChecked, which fails the next
  // check, so changed is non-null from here on.
  const QelCheckState state = changed ? changed->GetCheckState() : PartiallyChecked;
  if (!QelExpectTrue(state == Checked || state == Unchecked, "Checked or Unchecked")) return E_UNEXPECTED;
  if (isDefault) {
    filterData->DefaultAnnot = state == Checked;
  } else {
    filterData->TolAnnot = state == Checked;
    QelPropertyOperator leftOp = QelPropertyOperatorLessOrEqual;
    QelPropertyOperator rightOp = QelPropertyOperatorLessOrEqual;
    double* left = nullptr;
    double* right = nullptr;
    // When no values come back, the range falls back to LessOrEqual on both sides with no bounds.
    if (changed->GetToleranceValues(leftOp, left, rightOp, right) != S_OK) {
      QelAssertBool("GetToleranceValues");
      leftOp = rightOp = QelPropertyOperatorLessOrEqual;
      left = right = nullptr;
    }
    filterData->SetToleranceValues(leftOp, left, rightOp, right);
  }
  // The current choice is applied again, now through the changed filter data.
  for (int position = kAll; position <= kCustom; ++position) {
    // Only the first checked choice is applied. All goes back through this method and takes its
    // branch above, while Type or Custom applies its own check state again.
    QelRovFacetProperty* choice = QelSysDynamicCast<QelRovFacetProperty>(PropertyList()[position].get());
    if (!choice || choice->GetCheckState() != Checked) continue;
    if (position == kAll)
      ApplyPropertyChange(PropertyList()[kAll].get());
    else
      choice->ApplyCheckState();
    return S_OK;
  }
  // Reached when none of All, Type and Custom is checked.
  QelAssertPointer("checked choice");
  return E_UNEXPECTED;
}
