/*
 * Holds one editor's data filtering state: the editor, three facets sharing a filter data object,
 * the refinement dialog and the docked panel that shows it. CreatePanel picks a target window,
 * builds facets and dialog through InitFacets, ListFacets and MakeDialog, and inserts a panel
 * wrapping the dialog into that window's viewer. It then subscribes to the editor's CSO changes
 * and registers as observer of each light set's load mode observable. OnPropertyChanged passes a
 * change in one facet on to the others, and a load mode change rebuilds observers, facets and
 * dialog widgets. ClosePanel and the destructor hide the panel and defer its destruction, while
 * RefreshPanel swaps in a new dialog and defers the old one.
 */
#include "QelRovFacetGroup.h"

#include "QelAssert.h"
#include "QelDbrFraPanel.h"
#include "QelDelayedDestruction.h"
#include "QelFrmEditor.h"
#include "QelFrmLayout.h"
#include "QelMsgCatalog.h"
#include "QelRovRefinementDlg.h"
#include "QelRovSetComponent.h"
#include "QelSYP.h"
#include "QelVidCtlButton.h"
#include "QelILumLightLoadModeObservable.h"
#include "QelILumLightLoadModeObserver.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelIRovFacetPropertyObserver.h"
#include "QelITPSLightSet.h"
#include "QelRovFacet.h"
#include "QelRovFacetAnnotation.h"
#include "QelRovFacetAnnotationSet.h"
#include "QelRovFacetView.h"
#include "QelRovFacetFilterData.h"
#include "QelRovFacetServices.h"

namespace {
// Notification name used both to subscribe and to unsubscribe on the CSO; the two must match.
constexpr const char* kCSOChanged = "QelCSOChangeNotification";
}  // namespace

const QelMetaObject& QelRovFacetGroup::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelRovFacetGroup", QelMetaKind::Implementation, &QelBaseUnknown::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetGroup::GetMetaObject() const { return &MetaObject(); }

QelRovFacetGroup::QelRovFacetGroup(QelFrmEditor* editor) : editor_(editor) {
  // A null editor is only asserted; the group still exists and GetEditor returns null.
  if (!editor) QelAssertPointer("QelFrmEditor");
}

QelRovFacetGroup::~QelRovFacetGroup() {
  if (panel_) {
    panel_->SetVisibleFlag(0);
    panel_->RequestDelayedDestruction();
  }
  panel_ = nullptr;
  dialog_ = nullptr;
  filterData_ = nullptr;
  annotationSetFacet_ = nullptr;
  viewFacet_ = nullptr;
  annotationTypeFacet_ = nullptr;
  QelFrmEditor* editor = GetEditor();
  QelBaseUnknown* selection = editor ? editor->GetCSO() : nullptr;
  // The CSO subscription is removed only while the editor still has a CSO; otherwise it is
  // asserted and left.
  if (!selection) {
    QelAssertPointer(editor ? "CSO" : "QelFrmEditor");
  } else {
    QelCallbackManager::Get().RemoveCallbacksOn(selection, this, kCSOChanged);
    csoSubscription_ = 0;
  }
  editor_.Reset();
  // No RemoveObserver here: observables hold their observers weakly and skip dead ones.
  observables_.RemoveAll();
}

// Null when editor_ holds nothing that casts to an editor.
QelFrmEditor* QelRovFacetGroup::GetEditor() const { return QelSysDynamicCast<QelFrmEditor>(editor_.GetRaw()); }

void QelRovFacetGroup::SetFacets(QelRovFacet* annotationSet, QelRovFacet* view, QelRovFacet* annotationType,
                                 QelRovFacetFilterData* filterData) {
  annotationSetFacet_ = QelVar<QelRovFacet>::Retain(annotationSet);
  viewFacet_ = QelVar<QelRovFacet>::Retain(view);
  annotationTypeFacet_ = QelVar<QelRovFacet>::Retain(annotationType);
  // Once filterData_ is set, InitFacets reuses these facets instead of making its own.
  filterData_ = QelVar<QelRovFacetFilterData>::Retain(filterData);
}

namespace {
// The annotation type facet is left out only in light review mode with the type filter
// neither allowed nor forced; without the sets component it is always made.
bool AllowsAnnotationTypeFacet() {
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!component) return true;
  bool lightReview = false;
  // Each query fills a flag initialised to false, so a flag the call does not set counts as false.
  component->IsLightReviewMode(lightReview);
  if (!lightReview) return true;
  bool allowed = false;
  component->IsTypeFilterAllowed(allowed);
  if (allowed) return true;
  bool forced = false;
  component->IsTypeFilterForced(forced);
  return forced;
}
}  // namespace

HRESULT QelRovFacetGroup::InitFacets() {
  // Facets are made only on the first call, keyed on filterData_; later calls only reset the flags
  // and refresh.
  if (!filterData_) {
    filterData_ = QelMakeVar<QelRovFacetFilterData>();
    QelBaseUnknown* self = this;
    annotationSetFacet_ = QelMakeVar<QelRovFacetAnnotationSet>(self);
    viewFacet_ = QelMakeVar<QelRovFacetView>(self);
    if (AllowsAnnotationTypeFacet()) annotationTypeFacet_ = QelMakeVar<QelRovFacetAnnotation>(self);
  }
  if (!QelExpectTrue(filterData_ && annotationSetFacet_ && viewFacet_, "facets")) return E_UNEXPECTED;
  filterData_->DefaultAnnot = false;
  filterData_->TolAnnot = false;
  // Held for the same reason as in OnPropertyChanged: a refresh may reach back into the group.
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  annotationSetFacet_->Refresh();
  viewFacet_->Refresh();
  if (annotationTypeFacet_) annotationTypeFacet_->Refresh();
  return S_OK;
}

HRESULT QelRovFacetGroup::ListFacets(QelListValQelBaseUnknown_var& facets) {
  // The list must come in empty. Facets are appended in the order annotation set, view, then
  // annotation type when present.
  if (!QelExpectTrue(facets.Size() == 0, "empty list")) return E_UNEXPECTED;
  if (!filterData_) InitFacets();
  if (!QelExpectTrue(annotationSetFacet_ && viewFacet_, "facets")) return E_UNEXPECTED;
  facets.Append(static_cast<QelBaseUnknown*>(annotationSetFacet_.get()));
  facets.Append(static_cast<QelBaseUnknown*>(viewFacet_.get()));
  if (annotationTypeFacet_) facets.Append(static_cast<QelBaseUnknown*>(annotationTypeFacet_.get()));
  return S_OK;
}

HRESULT QelRovFacetGroup::GetRootAndFilterData(const QelBaseUnknown_WR& group, QelBaseUnknown_var& root,
                                               QelRovFacetFilterData*& filterData) {
  // Root is reset first, so every failure leaves it null; filterData is left untouched on failures
  // before the group is found.
  root = nullptr;
  QelBaseUnknown_var object = group.Get();
  if (!QelExpectHandler(object)) return E_UNEXPECTED;
  QelRovFacetGroup* facetGroup = QelSysDynamicCast<QelRovFacetGroup>(object.get());
  if (!QelExpectPointer(facetGroup, "QelRovFacetGroup")) return E_UNEXPECTED;
  filterData = facetGroup->GetFilterData();
  return QelRovFacetServices::GetRootPLMObject(facetGroup->GetEditor(), root);
}

void QelRovFacetGroup::AddLightLoadModeObservers() {
  // Runs once until RemoveLightLoadModeObservers empties the list; nothing is registered without a
  // root or a sets component.
  if (observables_.Size() != 0) return;
  QelBaseUnknown_var root;
  QelRovFacetServices::GetRootPLMObject(GetEditor(), root);
  if (!root) return;
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!QelExpectPointer(component, "QelILumSetComponent")) return;
  QelListValQelBaseUnknown_var sets;
  QelRovFacetServices::ListAllSets(root.get(), sets, false);
  QelVar<QelILumLightLoadModeObserver> self(static_cast<QelBaseUnknown*>(this));
  for (int i = 1; i <= sets.Size(); ++i) {
    QelVar<QelILumSet> set(sets[i].get());
    if (!set) continue;
    QelVar<QelITPSLightSet> lightSet(set.get());
    // Only sets that are also light sets get an entry.
    if (!lightSet) continue;
    QelBaseUnknown_var owner;
    component->GetSetOwner(sets[i].get(), owner);
    QelVar<QelILumLightLoadModeObservable> observable(owner.get());
    // A null handle takes its place too, so the list mirrors the light sets.
    observables_.Append(static_cast<QelBaseUnknown*>(observable.get()));
    owner = nullptr;
    if (!observable) {
      QelAssertNullHandler();
      continue;
    }
    observable->AddObserver(self.get());
  }
}

void QelRovFacetGroup::RemoveLightLoadModeObservers() {
  // Every non-null entry loses this observer, and the list is emptied so AddLightLoadModeObservers
  // can run again.
  QelVar<QelILumLightLoadModeObserver> self(static_cast<QelBaseUnknown*>(this));
  for (int i = 1; i <= observables_.Size(); ++i) {
    QelVar<QelILumLightLoadModeObservable> observable(observables_[i].get());
    if (!observable) {
      QelAssertNullHandler();
      continue;
    }
    observable->RemoveObserver(self.get());
  }
  observables_.RemoveAll();
}

// Every check state change is allowed.
HRESULT QelRovFacetGroup::CanChangeCheckState(QelBaseUnknown*, QelCheckState) { return S_OK; }

HRESULT QelRovFacetGroup::OnPropertyChanged(QelBaseUnknown* facet) {
  if (!facet || !annotationSetFacet_ || !viewFacet_ || !filterData_) {
    QelAssertPointer("facet");
    return E_UNEXPECTED;
  }
  // A refresh may reach back into the group; keep it whole until the end.
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  // Annotation set changed: view and type are refreshed. View changed: both flags are reset and
  // the type is refreshed. Type changed: the view is refreshed. Any other facet gives
  // E_UNEXPECTED.
  if (annotationSetFacet_->IsEqual(facet)) {
    viewFacet_->Refresh();
    if (annotationTypeFacet_) annotationTypeFacet_->Refresh();
  } else if (viewFacet_->IsEqual(facet)) {
    filterData_->DefaultAnnot = false;
    filterData_->TolAnnot = false;
    if (annotationTypeFacet_) annotationTypeFacet_->Refresh();
  } else if (annotationTypeFacet_ && annotationTypeFacet_->IsEqual(facet)) {
    viewFacet_->Refresh();
  } else {
    QelAssertBool("facet of the group");
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT QelRovFacetGroup::OnLightLoadModeChanged() {
  // Observers are rebuilt first because the set of light sets may have changed with the load mode.
  RemoveLightLoadModeObservers();
  AddLightLoadModeObservers();
  if (!QelExpectPointer(annotationSetFacet_, "facet") || !QelExpectPointer(viewFacet_, "facet")) return E_UNEXPECTED;
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  annotationSetFacet_->Rebuild();
  viewFacet_->Rebuild();
  if (annotationTypeFacet_) annotationTypeFacet_->Rebuild();
  if (dialog_) dialog_->RefreshFacetWidgets();
  return S_OK;
}

namespace {
constexpr int kAllowedDockAreas = 0x18;
constexpr int kDockArea = 0x10;

// The window the panel goes into: the current one, or, from a 2D layout window, the first
// other window of the editor that is not one. Null when there is none.
QelFrmWindow* TargetWindow(QelFrmLayout* layout, QelFrmWindow* current, QelFrmEditor* editor) {
  // Current must be non-null; both callers check it before the call.
  if (!current->IsAKindOf("Qel2DLWindow")) return current;
  QelListValQelBaseUnknown_var windows = layout->GetWindowList(nullptr, nullptr);
  for (int i = 1; i <= windows.Size(); ++i) {
    auto* window = QelSysDynamicCast<QelFrmWindow>(windows[i].get());
    if (!window) {
      QelAssertPointer("QelFrmWindow");
      continue;
    }
    // First window of the same editor that is not a 2D layout window.
    if (window->GetEditor() && window->GetEditor()->IsEqual(editor) && !window->IsAKindOf("Qel2DLWindow"))
      return window;
  }
  return nullptr;
}
}  // namespace

QelVar<QelRovRefinementDlg> QelRovFacetGroup::MakeDialog() {
  // A fresh dialog over the current facets on every call; its facet list follows ListFacets'
  // order.
  InitFacets();
  QelListValQelBaseUnknown_var facets;
  ListFacets(facets);
  return QelMakeVar<QelRovRefinementDlg>(nullptr, QelString("QelRovRefinementDlg"), facets, GetEditor());
}

HRESULT QelRovFacetGroup::CreatePanel() {
  QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout();
  if (!QelExpectPointer(layout, "QelFrmLayout")) return E_UNEXPECTED;
  QelFrmWindow* current = layout->GetCurrentWindow();
  if (!QelExpectPointer(current, "QelFrmWindow")) return E_UNEXPECTED;
  QelFrmEditor* editor = GetEditor();
  // Returns E_UNEXPECTED without a layout or current window, or from a 2D layout window with no
  // editor, and kDraftingWindow for a drafting window. S_FALSE, which the controller retries on
  // window activation, means a dialog or panel already exists or no target window was found.
  if (current->IsAKindOf("Qel2DLWindow") && !QelExpectPointer(editor, "QelFrmEditor")) return E_UNEXPECTED;
  if (!current->IsAKindOf("Qel2DLWindow") && current->IsAKindOf("QelDftWindow")) return kDraftingWindow;
  QelFrmWindow* target = TargetWindow(layout, current, editor);
  if (dialog_ || panel_ || !target) return S_FALSE;
  QelVar<QelFrmWindow> holdTarget = QelVar<QelFrmWindow>::Retain(target);

  QelVar<QelRovRefinementDlg> dialog = MakeDialog();
  // dialog_ holds a raw pointer; once created, the panel holds the dialog.
  dialog_ = dialog.get();
  if (dialog->BuildFacetWidgets() < 0) {
    QelAssertBool("BuildFacetWidgets");
    // Nothing holds a dialog without a panel; keep it so the state stays as reported.
    orphanDialog_ = dialog;
    return E_UNEXPECTED;
  }
  panel_ = QelMakeVar<QelDbrFraPanel>(nullptr, QelString("QelRovRefinementFraPanel"), dialog.get(), kAllowedDockAreas,
                                      kDockArea, true);
  panel_->SetTitle(QelMsgCatalog::BuildMessage("QelRovRefinementCmd", "Title"));
  panel_->SetCloseButtonFlag(0);
  panel_->SetMinimizeButtonFlag(1);
  panel_->SetVisibleFlag(1);
  panel_->SetIconName(QelString("I_Hyq_DataFilteringCmd"));
  // The dialog's close button becomes the panel's default button.
  panel_->SetDefaultButton(dialog->GetCloseButton());

  QelBaseUnknown_var viewer = target->GetViewer();
  if (!QelExpectPointer(viewer, "viewer")) return E_UNEXPECTED;
  // The CSO subscription and light set observers are set up only after the panel is in the viewer.
  panel_->InsertInViewer(viewer.get());
  if (!QelExpectPointer(editor, "QelFrmEditor")) return E_UNEXPECTED;
  QelCSO* selection = editor->GetCSO();
  if (!QelExpectPointer(selection, "CSO")) return E_UNEXPECTED;
  if (!csoSubscription_) {
    // The callback captures a weak reference instead of this and acts only while it still resolves
    // to a group.
    QelBaseUnknown_WR self(static_cast<QelBaseUnknown*>(this));
    csoSubscription_ = QelCallbackManager::Get().AddCallback(
        selection, kCSOChanged, this, [self](QelBaseUnknown*, QelBaseUnknown*) {
          QelBaseUnknown_var held = self.Get();
          if (auto* group = QelSysDynamicCast<QelRovFacetGroup>(held.get())) group->OnCSOChanged();
        });
  }
  AddLightLoadModeObservers();
  return S_OK;
}

void QelRovFacetGroup::ClosePanel() {
  if (panel_) {
    panel_->SetVisibleFlag(0);
    panel_->RequestDelayedDestruction();
  }
  panel_ = nullptr;
  dialog_ = nullptr;
  // Clearing dialog_ and orphanDialog_ lets the next CreatePanel pass its existing-dialog check.
  orphanDialog_ = nullptr;
}

void QelRovFacetGroup::ShowPanel(bool show) {
  // Does nothing without a panel.
  if (panel_) panel_->SetVisibleFlag(show ? 1 : 0);
}

void QelRovFacetGroup::RefreshPanel() {
  if (!panel_) return;
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  QelVar<QelRovRefinementDlg> dialog = MakeDialog();
  // The new dialog is built before the panel is touched, so a failed build leaves the old dialog
  // shown.
  if (dialog->BuildFacetWidgets() < 0) return QelAssertBool("BuildFacetWidgets");
  // The old dialog may be the one whose button asked for this: it is held until the
  // host is idle.
  QelVar<QelRovRefinementDlg> old = QelVar<QelRovRefinementDlg>::Retain(dialog_);
  panel_->SetApplicativeWidget(dialog.get());
  panel_->SetDefaultButton(dialog->GetCloseButton());
  if (!QelExpectPointer(old, "QelRovRefinementDlg")) return;
  QelDelayedDestruction::Request(old.get());
  // From here the panel holds the new dialog and dialog_ points to it; the old one ends in delayed
  // destruction.
  dialog_ = dialog.get();
  QelSYP::LoadResources(static_cast<QelBaseUnknown*>(dialog.get()));
}

void QelRovFacetGroup::OnCSOChanged() {
  // Only enables the dialog's refresh button; the panel is not rebuilt here.
  if (dialog_) dialog_->SetRefreshButtonEnableFlag(1);
}
