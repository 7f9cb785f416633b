/*
 * Classifies annotations for QelITPSTypeClassifier and keeps no state. The type count is the
 * inclusive span of type codes, and the known-code test is passed straight to QelTPSIsTypeCode.
 * GetType wraps an annotation in a new QelTPSAnnotationType.
 */
#include "QelTPSTypeClassifier.h"

#include "QelLumAnnotation.h"
#include "QelMetaObject.h"
#include "QelTPSAnnotationType.h"
#include "QelTPSTypeCode.h"

const QelMetaObject& QelTPSTypeClassifier::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelTPSTypeClassifier", QelMetaKind::Implementation,
                                                            &QelBaseUnknown::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelTPSTypeClassifier::GetMetaObject() const { return &MetaObject(); }

QelTPSTypeClassifier::~QelTPSTypeClassifier() = default;

void* QelTPSTypeClassifier::QueryDirect(const QelIID& iid) {
  if (void* mine = QelQueryDirect<QelITPSTypeClassifier>(this, iid)) return mine;
  return QelBaseUnknown::QueryDirect(iid);
}

HRESULT QelTPSTypeClassifier::GetTypeCount(int& count) {
  // Inclusive on both ends: a first code of 1 and a last code of 5 give 5.
  count = kQelTPSLastTypeCode - kQelTPSFirstTypeCode + 1;
  return S_OK;
}

HRESULT QelTPSTypeClassifier::IsKnownTypeCode(int code, bool& known) {
  known = QelTPSIsTypeCode(code);
  return S_OK;
}

HRESULT QelTPSTypeClassifier::GetType(QelBaseUnknown* annotation, QelBaseUnknown_var& type) {
  // Cleared first, so a failed call leaves a null out value rather than an earlier type.
  type = nullptr;
  QelLumAnnotation* found = QelLumAnnotation::From(annotation);
  if (!found) return E_FAIL;
  // Adopt, not Retain: the result takes over the new object's first reference.
  type = QelBaseUnknown_var::Adopt(new QelTPSAnnotationType(found));
  return S_OK;
}
