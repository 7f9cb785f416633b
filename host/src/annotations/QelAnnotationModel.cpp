/*
 * Gives the annotation model its class identity and interface answers, keeps its root through a
 * weak link and its sets as retained handles, and finds the model from any object of it. Of goes
 * from an annotation, view or capture to its set and from a set to its model; products,
 * representation instances and references follow their own links.
 */
#include "QelAnnotationModel.h"

#include "QelLumAnnotation.h"
#include "QelLumAnnotationSet.h"
#include "QelLumCapture.h"
#include "QelLumView.h"
#include "QelMetaObject.h"
#include "QelPLMProductOccurrence.h"
#include "QelPLMRepInstance.h"
#include "QelPLMRepReference.h"

const QelMetaObject& QelAnnotationModel::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelAnnotationModel", QelMetaKind::Implementation,
                                                            &QelBaseUnknown::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelAnnotationModel::GetMetaObject() const { return &MetaObject(); }

QelAnnotationModel::QelAnnotationModel(QelPLMProductOccurrence* root) : root_(root) {}
QelAnnotationModel::~QelAnnotationModel() = default;

void* QelAnnotationModel::QueryDirect(const QelIID& iid) {
  // Answering ClassIID here is what From asks for to reach the model without a dynamic_cast.
  if (iid == ClassIID) return this;
  return QelBaseUnknown::QueryDirect(iid);
}

QelPLMProductOccurrence* QelAnnotationModel::Root() const {
  // Null when the weak link yields nothing or an object that is not a product occurrence.
  return QelSysDynamicCast<QelPLMProductOccurrence>(root_.GetRaw());
}

void QelAnnotationModel::AddSet(QelLumAnnotationSet* set) { sets_.push_back(QelVar<QelLumAnnotationSet>::Retain(set)); }

QelAnnotationModel* QelAnnotationModel::Of(QelBaseUnknown* object) {
  QelBaseUnknown* impl = object ? object->GetImpl() : nullptr;
  if (!impl) return nullptr;
  // The annotation layer's own classes, the many, answer without a dynamic_cast.
  if (auto* model = From(impl)) return model;
  if (auto* set = QelLumAnnotationSet::From(impl)) return set->Model();
  QelLumAnnotationSet* set = nullptr;
  // Annotations, views and captures go through their set. A representation reference recurses to
  // its instance, an instance to its product, and the product's model data holds the model, so a
  // reference takes three steps.
  if (auto* annotation = QelLumAnnotation::From(impl)) set = annotation->Set();
  else if (auto* view = QelLumView::From(impl)) set = view->Set();
  else if (auto* capture = QelLumCapture::From(impl)) set = capture->Set();
  else if (auto* product = dynamic_cast<QelPLMProductOccurrence*>(impl)) return From(product->ModelData().get());
  else if (auto* rep = dynamic_cast<QelPLMRepInstance*>(impl)) return Of(rep->Product());
  else if (auto* reference = dynamic_cast<QelPLMRepReference*>(impl)) return Of(reference->Instance());
  return set ? set->Model() : nullptr;
}
