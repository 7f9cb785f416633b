/*
 * Implements the annotation view. It keeps weak links to its set, its elements, its reference
 * views and its related views, and it holds an optional plane by value. QueryDirect answers the
 * optional interfaces only where they apply. The extraction interface depends on how the view was
 * built, the group interface on whether related views were added, and the light interface on the
 * set at construction. The builder fills the three lists after construction through the Add calls.
 */
#include "QelLumView.h"

#include "QelLumAnnotationSet.h"
#include "QelLumCollection.h"
#include "QelMetaObject.h"

const QelMetaObject& QelLumView::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelLumView", QelMetaKind::Implementation,
                                                            &QelModelObject::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelLumView::GetMetaObject() const { return &MetaObject(); }
const char* QelLumView::GetLateType() const { return light_ ? "QelTPSLightView" : "QelLumView"; }

QelLumView::QelLumView(QelLumAnnotationSet* set, std::string alias, std::string icon,
                       std::optional<QelMathPlane> plane, bool extraction, bool shown)
    : QelModelObject(std::move(alias), std::move(icon), shown),
      set_(set ? set->GetImpl() : nullptr),
      plane_(plane),
      extraction_(extraction),
      light_(set && set->IsLight()) {}
QelLumView::~QelLumView() = default;

void* QelLumView::QueryDirect(const QelIID& iid) {
  if (iid == ClassIID) return this;
  if (iid == QelITPSExtractionView::IID) return extraction_ ? static_cast<QelITPSExtractionView*>(this) : nullptr;
  // related_ is read on every query, so the group interface appears as soon as the first
  // AddRelatedView has run.
  if (iid == QelITPSViewGroup::IID) return related_.empty() ? nullptr : static_cast<QelITPSViewGroup*>(this);
  if (iid == QelITPSLight::IID) return light_ ? static_cast<QelITPSLight*>(this) : nullptr;
  if (void* mine = QelQueryDirect<QelITPSView>(this, iid)) return mine;
  return QelModelObject::QueryDirect(iid);
}

QelLumAnnotationSet* QelLumView::Set() const { return QelLumAnnotationSet::From(set_.GetRaw()); }

HRESULT QelLumView::GetSet(QelBaseUnknown_var& set) {
  set = set_.Get();
  return set ? S_OK : E_FAIL;
}

HRESULT QelLumView::GetPlane(QelMathPlane*& plane) {
  // Each call hands out a new heap copy that the caller receives. With no plane the result is null
  // and the call returns S_FALSE.
  plane = plane_ ? new QelMathPlane(*plane_) : nullptr;
  return plane ? S_OK : S_FALSE;
}

HRESULT QelLumView::GetElements(QelVar<QelILumCollection>& elements) {
  // A fresh collection is built from the weak links on each call. An empty list still gives S_OK.
  elements = QelLumCollection::FromLinks(elements_);
  return S_OK;
}

HRESULT QelLumView::GetReferenceViews(QelVar<QelILumCollection>& views) {
  views = QelLumCollection::FromLinks(references_);
  return S_OK;
}

HRESULT QelLumView::GetViews(QelVar<QelILumCollection>& views) {
  // Same as GetElements, over the related views: an empty group still succeeds.
  views = QelLumCollection::FromLinks(related_);
  return S_OK;
}
