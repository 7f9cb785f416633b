/*
 * Refinement dialog that lays out one section widget per facet in a grid inside a scrollable area.
 * The constructor keeps the facet list and a weak reference to the first facet's group;
 * OnTemplateApplied must then fetch the named grid, area and close button before BuildFacetWidgets
 * can add sections. Each section's facet event makes the dialog rebuild every section while
 * keeping the scroll position. The refresh handler forwards to the facet group and the close
 * handler to a facet controller component.
 */
#include "QelRovRefinementDlg.h"

#include <string>

#include "QelAssert.h"
#include "QelDictionary.h"
#include "QelIHyxFacetCtrl.h"
#include "QelRovFacet.h"
#include "QelRovFacetGroup.h"
#include "QelRovRefinementFacet.h"
#include "QelSYPWRefMethEventHandler.h"
#include "QelVidCtlButton.h"
#include "QelVidCtlScrollableArea.h"
#include "QelVidGridConstraints.h"
#include "QelVidLayGrid.h"
#include "QelVidSpacer.h"

namespace {
constexpr QelVidGridConstraints CellOf(int row) { return QelVidGridConstraints{0, row, 1, 1, 1, 1, 1, 0}; }
}  // namespace

const QelMetaObject& QelRovRefinementDlg::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelRovRefinementDlg", QelMetaKind::Implementation, &QelVidCtl::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}
const QelMetaObject* QelRovRefinementDlg::GetMetaObject() const { return &MetaObject(); }

QelRovRefinementDlg::QelRovRefinementDlg() : QelVidCtl(nullptr, QelString()) {}

QelRovRefinementDlg::QelRovRefinementDlg(QelBaseUnknown*, const QelString& name,
                                         const QelListValQelBaseUnknown_var& facets, QelFrmEditor* editor)
    : QelVidCtl(nullptr, name), editor_(editor), facets_(facets) {
  SetCustomStyle(QelString("QelRovRefinementFacet.sypstyle"), QelString("DefaultDlg"), QelString(""));
  // The facet list is 1-based and must hold at least one facet; the group is taken from the first
  // one only.
  if (!QelExpectTrue(facets_.Size() >= 1, "facets")) return;
  auto* first = QelSysDynamicCast<QelRovFacet>(facets_[1].get());
  if (!QelExpectPointer(first, "QelRovFacet")) return;
  QelVar<QelRovFacetGroup> group = first->GetFacetGroup();
  // A missing group is reported and still stored, so OnRefresh later finds none.
  if (!group) QelAssertPointer("QelRovFacetGroup");
  facetGroup_ = QelBaseUnknown_WR(group.get());
}

QelRovRefinementDlg::~QelRovRefinementDlg() = default;

QelString QelRovRefinementDlg::GetResourceFilename(int level) const {
  // Level 0 names this dialog's resource; higher levels go one level down to the base, so level 2
  // becomes the base's level 1.
  if (level <= 0) return QelString("QelRovRefinementDlg");
  return QelVidCtl::GetResourceFilename(level - 1);
}

QelRovFacetGroup* QelRovRefinementDlg::GetFacetGroup() const {
  return QelSysDynamicCast<QelRovFacetGroup>(facetGroup_.GetRaw());
}

void QelRovRefinementDlg::OnTemplateApplied() {
  grid_ = RetrieveSypNamedObject<QelVidLayGrid>("DialogGrid");
  // A failed lookup stops the lookups after it.
  if (!grid_) return QelAssertPointer("DialogGrid");
  scrollableArea_ = RetrieveSypNamedObject<QelVidCtlScrollableArea>("MainScrollableArea");
  if (!scrollableArea_) return QelAssertPointer("MainScrollableArea");
  closeButton_ = RetrieveSypNamedObject<QelVidCtlButton>("CloseButton");
  if (!closeButton_) QelAssertPointer("CloseButton");
}

HRESULT QelRovRefinementDlg::BuildFacetWidgets() {
  if (!QelExpectPointer(grid_, "DialogGrid")) return E_UNEXPECTED;
  const int n = facets_.Size();
  if (!QelExpectTrue(n >= 1, "facets")) return E_UNEXPECTED;
  int row = 0;
  for (int i = 1; i <= n; ++i) {
    QelVar<QelRovRefinementFacet> widget =
        QelMakeVar<QelRovRefinementFacet>(this, QelString("Facet" + std::to_string(i - 1)), facets_[i].get());
    // A section that fails to build is skipped, so it takes neither a row nor a spacer.
    if (QelFailed(widget->BuildPropertyWidgets())) {
      QelAssertBool("BuildPropertyWidgets");
      continue;
    }
    // Each section's facet event calls OnFacetEvent, which rebuilds every section.
    QelSYPWRefMethEventHandler<QelRovRefinementDlg>::Connect(widget.get(), QelRovRefinementFacet::SendFacetEvent(),
                                                            this, &QelRovRefinementDlg::OnFacetEvent);
    // Each section takes two rows, itself then a spacer: three sections use rows 0 to 5.
    grid_->AddWidget(widget.get(), CellOf(row++));
    facetWidgets_.Append(static_cast<QelBaseUnknown*>(widget.get()));
    QelVar<QelVidSpacer> spacer = QelMakeVar<QelVidSpacer>(this, QelString("Spacer"));
    grid_->AddWidget(spacer.get(), CellOf(row++));
    spacer->SetMinimumDimension(QelVidPoint{10.0, 10.0});
    spacers_.emplace_back(spacer.get());
  }
  // Without a section there is no row to take the free height.
  if (row > 0) grid_->SetRowWeight(row - 1, 1.0);
  // Building resets the refresh button to disabled and announces the property change.
  SetRefreshButtonEnableFlag(0);
  return S_OK;
}

void QelRovRefinementDlg::RefreshFacetWidgets() {
  if (!scrollableArea_) return QelAssertPointer("MainScrollableArea");
  // The scroll offsets are taken before the rebuild and restored after it, so the view does not
  // jump.
  const int h = scrollableArea_->GetHScrollOffset();
  const int v = scrollableArea_->GetVScrollOffset();
  if (!grid_) return QelAssertPointer("DialogGrid");
  // Called from inside a section's own dispatch: the dispatch keeps it alive until it returns.
  QelVar<QelRovRefinementDlg> hold = QelVar<QelRovRefinementDlg>::Retain(this);
  // The old sections stay alive, detached, until the new ones have taken over the rows
  // they would make again.
  std::vector<QelVar<QelVidWidget>> previous;
  for (const auto& widget : facetWidgets_) {
    auto* facetWidget = QelSysDynamicCast<QelVidWidget>(widget.get());
    if (!facetWidget) {
      QelAssertNullHandler();
      continue;
    }
    previous.push_back(QelVar<QelVidWidget>::Retain(facetWidget));
    grid_->RemoveWidget(facetWidget);
  }
  // Spacers and section entries are cleared so BuildFacetWidgets starts from empty lists.
  for (const auto& spacer : spacers_) grid_->RemoveWidget(spacer.get());
  spacers_.clear();
  facetWidgets_.RemoveAll();
  BuildFacetWidgets();
  scrollableArea_->SetHScrollOffset(h);
  scrollableArea_->SetVScrollOffset(v);
}

void QelRovRefinementDlg::OnFacetEvent(QelBaseUnknown*, QelSYPEventArgs*) { RefreshFacetWidgets(); }

void QelRovRefinementDlg::SetRefreshButtonEnableFlag(int value) {
  refreshButtonEnableFlag_ = value;
  // Listeners learn of the new RefreshButtonEnableFlag only when the dialog exposes the
  // introspection interface.
  QelVar<QelISYPIntrospectable> introspectable(static_cast<QelBaseUnknown*>(this));
  if (introspectable) introspectable->DispatchModifyProperty("RefreshButtonEnableFlag");
}

void QelRovRefinementDlg::OnRefresh(QelBaseUnknown*, QelSYPEventArgs*) {
  QelBaseUnknown_var group = facetGroup_.Get();
  auto* facetGroup = QelSysDynamicCast<QelRovFacetGroup>(group.get());
  // A group that is gone is reported and nothing is refreshed.
  if (!facetGroup) return QelAssertPointer("QelRovFacetGroup");
  facetGroup->RefreshPanel();
}

void QelRovRefinementDlg::OnClose(QelBaseUnknown*, QelSYPEventArgs*) {
  // A controller component is made on each close; if it cannot be made, closing does nothing.
  QelVar<QelIHyxFacetCtrl> controller = QelInstantiateComponent<QelIHyxFacetCtrl>("QelRovFacetController");
  if (controller) controller->CloseDataFilteringPanel();
}
