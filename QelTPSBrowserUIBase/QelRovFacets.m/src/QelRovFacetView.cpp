/*
 * Annotation-view facet with two radio properties at fixed positions: "All" at 1 and a "Custom"
 * group at 2 that starts chosen. Rebuild fills the custom group with one item per capture or view
 * of the visible sets under the facet group's root, captures first, and then sets its select-all
 * state. ApplyPropertyChange acts only when "All" changed, enabling the display of every such
 * object. Refresh unchecks "All" before rebuilding.
 */
#include "QelRovFacetView.h"

#include <vector>

#include "QelAssert.h"
#include "QelILumCapture.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelITPSSet.h"
#include "QelITPSView.h"
#include "QelMsgCatalog.h"
#include "QelRovFacetGroup.h"
#include "QelRovFacetPropertyGroup.h"
#include "QelRovFacetPropertyItem.h"
#include "QelRovFacetPropertyItemViewCapture.h"
#include "QelRovFacetServices.h"
#include "QelRovSetComponent.h"

namespace {
constexpr const char* kCatalog = "QelRovLumFacets";
// Positions in the 1-based property list; the checks below require exactly these two properties.
constexpr int kPropertyCount = 2;
constexpr int kAll = 1;
constexpr int kCustom = 2;

QelUnicodeString Label(const char* key) { return QelMsgCatalog::BuildMessage(kCatalog, key); }

// The set holding a view or capture: a capture hands out its set side, which leads to the
// set; a view hands out the set itself.
QelVar<QelILumSet> SetOf(QelILumCapture* capture, QelITPSView* view) {
  QelBaseUnknown_var object;
  if (capture) {
    QelBaseUnknown_var first;
    // The capture's set side must expose QelITPSSet, otherwise the object stays null.
    capture->GetSet(first);
    QelVar<QelITPSSet> setSide(first.get());
    object = QelBaseUnknown_var(setSide.get());
  } else {
    view->GetSet(object);
  }
  // Null when the object is not a QelILumSet; the caller then skips it.
  return QelVar<QelILumSet>(object.get());
}
}  // namespace

const QelMetaObject& QelRovFacetView::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelRovFacetView", QelMetaKind::Implementation,
                                                            &QelRovFacet::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetView::GetMetaObject() const { return &MetaObject(); }

QelRovFacetView::QelRovFacetView(QelBaseUnknown* group) : QelRovFacet(group) {
  SetFacetName(Label("AnnotationView"));
  // Both properties take this facet as owner, so their changes reach it.
  QelBaseUnknown* self = this;
  auto all = QelMakeVar<QelRovFacetPropertyItem>(Label("AnnotationView.All"), self);
  PropertyList().Append(static_cast<QelBaseUnknown*>(all.get()));
  // "All" starts unchecked and "Custom" checked, so exactly one radio choice holds at first.
  all->SetCheckState(Unchecked);
  all->SetFlags(QelRovFacetProperty::FlagsRadio);
  // true gives the custom group a select-all item.
  auto custom = QelMakeVar<QelRovFacetPropertyGroup>(Label("AnnotationView.Custom"), QelUnicodeString(), self, true);
  PropertyList().Append(static_cast<QelBaseUnknown*>(custom.get()));
  custom->SetCheckState(Checked);
  custom->SetFlags(QelRovFacetProperty::FlagsRadio);
}

QelRovFacetView::~QelRovFacetView() = default;

void QelRovFacetView::Refresh() {
  QelRovFacetProperty* all = PropertyAt(kAll);
  if (!all) return;
  all->SetCheckState(Unchecked);
  Rebuild();
}

void QelRovFacetView::Rebuild() {
  auto* custom = PropertyGroupAt(kCustom);
  if (!custom) return;
  // Cleared here as well, so it stays empty when there is no root.
  custom->RemoveAllProperties();
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  // Without a root the custom group stays empty.
  if (root) BuildViewCaptureItems(root.get());
}

HRESULT QelRovFacetView::BuildViewCaptureItems(QelBaseUnknown* root) {
  if (!QelExpectHandler(root)) return E_UNEXPECTED;
  if (!QelExpectTrue(PropertyList().Size() == kPropertyCount, "2 properties")) return E_UNEXPECTED;
  auto* custom = PropertyGroupAt(kCustom);
  if (!custom) return E_UNEXPECTED;
  custom->RemoveAllProperties();
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!QelExpectPointer(component, "QelILumSetComponent")) return E_UNEXPECTED;
  QelListValQelBaseUnknown_var objects;
  QelRovFacetServices::ListCapturesAndViewsOfVisibleSets(root, objects);
  std::vector<QelBaseUnknown_var> captures;
  std::vector<QelBaseUnknown_var> views;
  QelBaseUnknown* group = custom;
  // Items are split by kind so that captures are added before views, each kind in list order.
  for (const QelBaseUnknown_var& object : objects) {
    QelVar<QelILumCapture> capture(object.get());
    QelVar<QelITPSView> view(object.get());
    if (!capture && !view) {
      QelAssertBool("QelILumCapture or QelITPSView");
      continue;
    }
    QelVar<QelILumSet> set = SetOf(capture.get(), view.get());
    if (!set) {
      QelAssertNullHandler();
      continue;
    }
    QelBaseUnknown_var owner;
    component->GetSetOwner(set.get(), owner);
    auto item = QelMakeVar<QelRovFacetPropertyItemViewCapture>(object.get(), owner.get(), set.get(), group);
    (capture ? captures : views).emplace_back(static_cast<QelBaseUnknown*>(item.get()));
  }
  component = nullptr;
  for (const auto& item : captures) custom->AddProperty(item.get());
  for (const auto& item : views) custom->AddProperty(item.get());
  // Runs after all items are in, so select-all reflects the whole list.
  custom->UpdateSelectAllState();
  return S_OK;
}

HRESULT QelRovFacetView::ApplyPropertyChange(QelBaseUnknown* property) {
  if (!QelExpectPointer(property, "property")) return E_UNEXPECTED;
  if (!QelExpectTrue(PropertyList().Size() == kPropertyCount, "2 properties")) return E_UNEXPECTED;
  QelBaseUnknown_var root;
  QelRovFacetFilterData* filterData = nullptr;
  QelRovFacetGroup::GetRootAndFilterData(FacetGroupRef(), root, filterData);
  QelBaseUnknown* all = PropertyList()[kAll].get();
  // Any other property, or a missing root, changes nothing and still returns S_OK.
  if (all && all->IsEqual(property) && root) {
    QelListValQelBaseUnknown_var objects;
    QelRovFacetServices::ListCapturesAndViewsOfVisibleSets(root.get(), objects);
    // Enable value 1 with no filter data shows every capture and view of the visible sets.
    QelRovFacetServices::EnableDisableDisplay(objects, 1, nullptr);
  }
  return S_OK;
}
