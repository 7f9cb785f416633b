/*
 * Drives the annotation-set facet. Four radio choices at positions 1 to 4 show all sets, only the
 * ARM or direct sets of the root, a custom selection, or none. Refresh resets the choices so that
 * Custom is checked, decides whether the root choice is visible, and rebuilds the custom group
 * with one row per set found under the root. ApplyPropertyChange turns set display on or off
 * through QelRovFacetServices, and CanChangeCheckState asks the user to confirm before All may be
 * checked.
 */
#include "QelRovFacetAnnotationSet.h"

#include <unordered_set>

#include "QelApplicationFrame.h"
#include "QelAssert.h"
#include "QelDlgNotify.h"
#include "QelFrmEditor.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelIPLMNavOccurrence.h"
#include "QelIPLMNavRepInstance.h"
#include "QelMsgCatalog.h"
#include "QelRovFacetGroup.h"
#include "QelRovFacetPropertyGroup.h"
#include "QelRovFacetPropertyItem.h"
#include "QelRovFacetPropertyItemAnnotSet.h"
#include "QelRovFacetServices.h"
#include "QelRovSetComponent.h"

namespace {
constexpr const char* kCatalog = "QelRovLumFacets";
// Positions in PropertyList, in the constructor's append order.
constexpr int kPropertyCount = 4;
constexpr int kAll = 1;
constexpr int kRoot = 2;
constexpr int kCustom = 3;
constexpr int kNone = 4;
constexpr int kConfirmStyle = QelDlgNotify::StyleModal | QelDlgNotify::StyleYesNo;

QelUnicodeString Label(const char* key) { return QelMsgCatalog::BuildMessage(kCatalog, key); }
}  // namespace

const QelMetaObject& QelRovFacetAnnotationSet::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelRovFacetAnnotationSet", QelMetaKind::Implementation, &QelRovFacet::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetAnnotationSet::GetMetaObject() const { return &MetaObject(); }

QelRovFacetAnnotationSet::QelRovFacetAnnotationSet(QelBaseUnknown* group) : QelRovFacet(group) {
  SetFacetName(Label("AnnotationSet"));
  QelBaseUnknown* self = this;
  auto all = QelMakeVar<QelRovFacetPropertyItem>(Label("AnnotationSet.All"), self);
  auto root = QelMakeVar<QelRovFacetPropertyItem>(Label("AnnotationSet.Root"), self);
  auto custom = QelMakeVar<QelRovFacetPropertyGroup>(Label("AnnotationSet.Custom"), QelUnicodeString(), self, true);
  auto none = QelMakeVar<QelRovFacetPropertyItem>(Label("AnnotationSet.None"), self);
  // All four are appended in this order as radio entries, so checking one unchecks the others
  // through QelRovFacet::OnPropertyChanged.
  for (QelRovFacetProperty* property : {static_cast<QelRovFacetProperty*>(all.get()),
                                        static_cast<QelRovFacetProperty*>(root.get()),
                                        static_cast<QelRovFacetProperty*>(custom.get()),
                                        static_cast<QelRovFacetProperty*>(none.get())}) {
    PropertyList().Append(static_cast<QelBaseUnknown*>(property));
    property->SetFlags(QelRovFacetProperty::FlagsRadio);
  }
}

QelRovFacetAnnotationSet::~QelRovFacetAnnotationSet() = default;

bool QelRovFacetAnnotationSet::IsProperty(int position, QelBaseUnknown* property) const {
  QelBaseUnknown* entry = const_cast<QelRovFacetAnnotationSet*>(this)->PropertyList()[position].get();
  return entry && property && entry->IsEqual(property);
}

void QelRovFacetAnnotationSet::Refresh() {
  if (!QelExpectTrue(PropertyList().Size() == kPropertyCount, "4 properties")) return;
  // Indexed by position - 1: only Custom starts checked.
  constexpr QelCheckState defaults[kPropertyCount] = {Unchecked, Unchecked, Checked, Unchecked};
  for (int position = 1; position <= kPropertyCount; ++position) {
    QelRovFacetProperty* property = PropertyAt(position);
    if (!property) continue;
    property->SetCheckState(defaults[position - 1]);
    // The root choice's visibility is decided again on each refresh.
    if (position == kRoot) UpdateRootVisibility(property);
  }
  Rebuild();
}

void QelRovFacetAnnotationSet::UpdateRootVisibility(QelRovFacetProperty* rootChoice) {
  QelVar<QelRovFacetGroup> group = GetFacetGroup();
  if (!group) return;
  QelFrmEditor* editor = group->GetEditor();
  if (!QelExpectPointer(editor, "QelFrmEditor")) return;
  QelVar<QelPathElement> path = editor->GetUIActivePath();
  path->InitToLeafElement();
  QelBaseUnknown_var element = path->NextFatherElement();
  // The root choice is hidden unless the element that NextFatherElement returns, after starting at
  // the leaf of the UI active path, is a navigation occurrence.
  if (!QelVar<QelIPLMNavOccurrence>(element.get())) {
    rootChoice->SetVisibleFlag(false);
    return;
  }
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  if (!root) rootChoice->SetVisibleFlag(false);
  QelListValQelBaseUnknown_var sets;
  QelRovFacetServices::ListARMOrDirectSets(root.get(), sets, false);
  // Visible exactly when at least one ARM or direct set is listed.
  rootChoice->SetVisibleFlag(sets.Size() != 0);
}

void QelRovFacetAnnotationSet::Rebuild() {
  QelRovFacetPropertyGroup* custom = PropertyGroupAt(kCustom);
  if (!custom) return;
  // All rows go first, so the custom group lists only the sets under the current root; with no
  // root it stays empty.
  custom->RemoveAllProperties();
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  if (!root) return;
  QelListValQelBaseUnknown_var sets;
  QelRovFacetServices::ListAllSets(root.get(), sets, false);
  BuildSetItems(sets, custom);
}

HRESULT QelRovFacetAnnotationSet::BuildSetItems(const QelListValQelBaseUnknown_var& sets,
                                                QelRovFacetPropertyGroup* group) {
  if (!QelExpectPointer(group, "QelRovFacetPropertyGroup")) return E_UNEXPECTED;
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!QelExpectPointer(component, "QelILumSetComponent")) return E_UNEXPECTED;
  // Sets that already have a row, by implementation identity, so that no set is
  // compared with every row.
  std::unordered_set<const QelBaseUnknown*> present;
  const QelListValQelBaseUnknown_var& children = group->GetPropertyList();
  for (int i = 1; i <= children.Size(); ++i) {
    auto* item = QelSysDynamicCast<QelRovFacetPropertyItemAnnotSet>(children[i].get());
    if (!item) {
      QelAssertPointer("QelRovFacetPropertyItemAnnotSet");
      continue;
    }
    if (QelBaseUnknown_var set = item->GetObject()) present.insert(set->GetImpl());
  }
  for (const QelBaseUnknown_var& entry : sets) {
    QelVar<QelILumSet> set(entry.get());
    if (!set) {
      QelAssertNullHandler();
      continue;
    }
    // insert also catches duplicates within sets itself. For example, sets S1, S2, S1, with a row
    // already present for S2, give one new row, for S1.
    if (!present.insert(set->GetImpl()).second) continue;
    QelBaseUnknown_var owner;
    component->GetSetOwner(entry.get(), owner);
    if (!owner) {
      QelAssertNullHandler();
      continue;
    }
    QelListValQelBaseUnknown_var instances;
    // Each rep instance of the owner contributes the object it references; null instances or
    // references are reported and left out.
    component->ListRepInstances(owner.get(), instances);
    QelListValQelBaseUnknown_var references;
    for (const QelBaseUnknown_var& object : instances) {
      QelVar<QelIPLMNavRepInstance> instance(object.get());
      if (!instance) {
        QelAssertNullHandler();
        continue;
      }
      QelBaseUnknown_var referenced = instance->GetReferencedObject();
      if (!referenced) {
        QelAssertNullHandler();
        continue;
      }
      references.Append(referenced);
    }
    auto item = QelMakeVar<QelRovFacetPropertyItemAnnotSet>(entry.get(), owner.get(), references,
                                                            static_cast<QelBaseUnknown*>(group));
    group->AddProperty(static_cast<QelBaseUnknown*>(item.get()));
  }
  // Recomputes the select-all state after rows were added.
  group->UpdateSelectAllState();
  return S_OK;
}

HRESULT QelRovFacetAnnotationSet::ApplyPropertyChange(QelBaseUnknown* property) {
  if (!QelExpectTrue(PropertyList().Size() == kPropertyCount, "4 properties")) return E_UNEXPECTED;
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  // S_FALSE without a root, so the group is not notified.
  if (!root) return S_FALSE;
  QelListValQelBaseUnknown_var sets;
  if (IsProperty(kAll, property)) {
    // All shows every set, adds rows for sets that have none yet, and then removes and adds the
    // group's light-load mode observers, in that order.
    QelRovFacetServices::ListAllSets(root.get(), sets, true);
    QelRovFacetServices::EnableDisableDisplay(sets, 1, nullptr);
    QelRovFacetPropertyGroup* custom = PropertyGroupAt(kCustom);
    if (!custom) return E_UNEXPECTED;
    QelBaseUnknown_var groupObject = FacetGroupRef().Get();
    auto* group = QelSysDynamicCast<QelRovFacetGroup>(groupObject.get());
    if (!QelExpectPointer(group, "QelRovFacetGroup")) return E_UNEXPECTED;
    BuildSetItems(sets, custom);
    group->RemoveLightLoadModeObservers();
    group->AddLightLoadModeObservers();
  } else if (IsProperty(kRoot, property)) {
    // Every set is hidden first and the ARM or direct sets are shown afterwards; in the other
    // order, the second call would hide them again.
    QelRovFacetServices::ListAllSets(root.get(), sets, false);
    QelRovFacetServices::EnableDisableDisplay(sets, 0, nullptr);
    sets.RemoveAll();
    QelRovFacetServices::ListARMOrDirectSets(root.get(), sets, true);
    QelRovFacetServices::EnableDisableDisplay(sets, 1, nullptr);
  } else if (IsProperty(kNone, property)) {
    // Custom, or any other property, changes no display here and returns S_OK.
    QelRovFacetServices::ListAllSets(root.get(), sets, false);
    QelRovFacetServices::EnableDisableDisplay(sets, 0, nullptr);
  }
  return S_OK;
}

HRESULT QelRovFacetAnnotationSet::CanChangeCheckState(QelBaseUnknown* property, QelCheckState newState) {
  if (!QelExpectPointer(property, "property")) return E_UNEXPECTED;
  if (!QelExpectTrue(PropertyList().Size() == kPropertyCount, "4 properties")) return E_UNEXPECTED;
  // Only All needs confirmation; every other change is allowed.
  if (!IsProperty(kAll, property)) return S_OK;
  // All may only move to Checked; any other state is refused with E_UNEXPECTED.
  if (!QelExpectTrue(newState == Checked, "Checked")) return E_UNEXPECTED;
  QelApplicationFrame* frame = QelApplicationFrame::GetFrame();
  if (!QelExpectPointer(frame, "QelApplicationFrame")) return E_UNEXPECTED;
  const QelUnicodeString message = Label("AnnotationSet.AllDlg.Message");
  const QelUnicodeString title = Label("AnnotationSet.AllDlg.Title");
  auto dialog = QelMakeVar<QelDlgNotify>(frame->GetMainWindow(), "QelRovAnnotSetAllDlg", kConfirmStyle);
  // The modal Yes/No dialog blocks until it is answered; any answer but Yes gives S_FALSE, which
  // refuses the change.
  const int answer = dialog->DisplayBlocked(message, title);
  // Destruction is requested only after the answer has been read.
  dialog->RequestDelayedDestruction();
  return answer == QelDlgNotify::AnswerYes ? S_OK : S_FALSE;
}
