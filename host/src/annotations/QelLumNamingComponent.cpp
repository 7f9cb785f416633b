/*
 * Gives the naming strings of the layer's annotations. Each method finds the annotation behind the
 * handle with QelLumAnnotation::From. Anything else, including null, fails with E_FAIL and leaves
 * the output untouched.
 */
#include "QelLumNamingComponent.h"

#include <string>

#include "QelLumAnnotation.h"
#include "QelMetaObject.h"

const QelMetaObject& QelLumNamingComponent::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelLumNamingComponent", QelMetaKind::Implementation,
                                                            &QelBaseUnknown::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelLumNamingComponent::GetMetaObject() const { return &MetaObject(); }

QelLumNamingComponent::~QelLumNamingComponent() = default;

void* QelLumNamingComponent::QueryDirect(const QelIID& iid) {
  if (void* mine = QelQueryDirect<QelILumNamingComponent>(this, iid)) return mine;
  return QelBaseUnknown::QueryDirect(iid);
}

HRESULT QelLumNamingComponent::GetTypeCodeName(QelBaseUnknown* annotation, QelString& codeName) {
  QelLumAnnotation* found = QelLumAnnotation::From(annotation);
  if (!found) return E_FAIL;
  // The type code is cast to int so that it prints as a number: a code of 3 gives "TypeCode3".
  codeName = QelString("TypeCode" + std::to_string(static_cast<int>(found->TypeCode())));
  return S_OK;
}

HRESULT QelLumNamingComponent::GetSubTypeName(QelBaseUnknown* annotation, QelUnicodeString& name) {
  QelLumAnnotation* found = QelLumAnnotation::From(annotation);
  if (!found) return E_FAIL;
  // The name is copied into a new string on every call, so the caller's string does not depend on
  // the annotation staying alive.
  name = QelUnicodeString(found->SubTypeName());
  return S_OK;
}

HRESULT QelLumNamingComponent::GetTypeName(QelBaseUnknown* annotation, QelUnicodeString& name) {
  QelLumAnnotation* found = QelLumAnnotation::From(annotation);
  if (!found) return E_FAIL;
  name = QelUnicodeString(found->TypeName());
  return S_OK;
}
