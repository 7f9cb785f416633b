/*
 * Implements an annotation set: its class identity, the interfaces it answers, weak links to its
 * model, owner and representation, and retained lists of annotations, views and captures that the
 * collection and list methods expose. Other elements default to the captures until
 * SetOtherElements supplies an explicit list, which then replaces them.
 */
#include "QelLumAnnotationSet.h"

#include "QelAnnotationModel.h"
#include "QelLumAnnotation.h"
#include "QelLumCapture.h"
#include "QelLumCollection.h"
#include "QelLumView.h"
#include "QelMetaObject.h"

const QelMetaObject& QelLumAnnotationSet::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelLumAnnotationSet", QelMetaKind::Implementation,
                                                            &QelModelObject::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelLumAnnotationSet::GetMetaObject() const { return &MetaObject(); }

QelLumAnnotationSet::QelLumAnnotationSet(QelAnnotationModel* model, QelBaseUnknown* owner, QelBaseUnknown* rep,
                                         const QelModelSetDesc& desc)
    : QelModelObject(desc.alias, desc.icon, desc.shown),
      model_(model),
      owner_(owner),
      rep_(rep),
      kind_(desc.kind),
      light_(desc.light),
      rootScope_(desc.rootScope) {}
QelLumAnnotationSet::~QelLumAnnotationSet() = default;

void* QelLumAnnotationSet::QueryDirect(const QelIID& iid) {
  if (iid == ClassIID) return this;
  // QelITPSLightSet is answered only for a set loaded light; the other three set interfaces go
  // through QelQueryDirect.
  if (iid == QelITPSLightSet::IID) return light_ ? static_cast<QelITPSLightSet*>(this) : nullptr;
  if (void* mine = QelQueryDirect<QelILumSet, QelITPSSet, QelIHyxViewsOfComponent>(this, iid)) return mine;
  return QelModelObject::QueryDirect(iid);
}

QelAnnotationModel* QelLumAnnotationSet::Model() const {
  return QelAnnotationModel::From(model_.GetRaw());
}

void QelLumAnnotationSet::AddAnnotation(QelLumAnnotation* a) { annotations_.push_back(QelVar<QelLumAnnotation>::Retain(a)); }
void QelLumAnnotationSet::AddView(QelLumView* v) { views_.push_back(QelVar<QelLumView>::Retain(v)); }
void QelLumAnnotationSet::AddCapture(QelLumCapture* c) { captures_.push_back(QelVar<QelLumCapture>::Retain(c)); }

void QelLumAnnotationSet::SetOtherElements(const std::vector<QelBaseUnknown*>& elements) {
  // emplace makes an empty list even when elements is empty, so an empty call means no other
  // elements, not every capture. Each element is kept through a weak link.
  otherElements_.emplace();
  for (QelBaseUnknown* e : elements) otherElements_->emplace_back(e);
}

HRESULT QelLumAnnotationSet::GetKind(int& kind) {
  kind = kind_;
  return S_OK;
}

HRESULT QelLumAnnotationSet::GetCaptures(QelVar<QelILumCollection>& captures) {
  captures = QelLumCollection::FromHandles(captures_);
  return S_OK;
}

HRESULT QelLumAnnotationSet::GetElements(QelVar<QelILumCollection>& elements) {
  elements = QelLumCollection::FromHandles(annotations_);
  return S_OK;
}

HRESULT QelLumAnnotationSet::GetViews(QelVar<QelILumCollection>& views) {
  views = QelLumCollection::FromHandles(views_);
  return S_OK;
}

HRESULT QelLumAnnotationSet::GetAnnotationCount(int& count) {
  count = static_cast<int>(annotations_.size());
  return S_OK;
}

HRESULT QelLumAnnotationSet::GetSet(QelBaseUnknown_var& set) {
  // Returns the set itself, through its QelILumSet base.
  set = QelBaseUnknown_var(static_cast<QelILumSet*>(this));
  return S_OK;
}

HRESULT QelLumAnnotationSet::CountViews(int& count) {
  count = static_cast<int>(views_.size());
  return S_OK;
}

HRESULT QelLumAnnotationSet::CountOtherElements(int& count) {
  QelListValQelBaseUnknown_var others;
  // Counts by building the full list, so a count from the explicit list skips links that no longer
  // yield an object.
  ListOtherElements(others);
  count = others.Size();
  return S_OK;
}

HRESULT QelLumAnnotationSet::ListViews(QelListValQelBaseUnknown_var& views) {
  // Appends to whatever views already holds; the caller's list is not cleared.
  for (const auto& v : views_) views.Append(static_cast<QelITPSView*>(v.get()));
  return S_OK;
}

HRESULT QelLumAnnotationSet::ListOtherElements(QelListValQelBaseUnknown_var& elements) {
  if (!otherElements_) {
    // Captures are held as retained handles, so every one of them is listed.
    for (const auto& c : captures_) elements.Append(static_cast<QelILumCapture*>(c.get()));
    return S_OK;
  }
  for (const auto& link : *otherElements_) {
    // Links whose object is gone are skipped, so the list can be shorter than the one given to
    // SetOtherElements.
    if (QelBaseUnknown_var e = link.Get()) elements.Append(e);
  }
  return S_OK;
}
