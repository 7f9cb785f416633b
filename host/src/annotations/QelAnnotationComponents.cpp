/*
 * Creates an annotation component from its kind number; both exported entry points share one
 * switch, so the two families map the same four kinds to the same classes.
 */
#include "QelAnnotationComponents.h"

#include "QelLumCameraGeometryComponent.h"
#include "QelLumNamingComponent.h"
#include "QelLumSetComponent.h"
#include "QelTPSViewRelationComponent.h"

namespace {
HRESULT InstantiateByNumber(int kind, QelBaseUnknown_var& out) {
  // Cleared first, so an unknown kind leaves the caller with null as well as E_FAIL.
  out = nullptr;
  switch (kind) {
    case kQelViewRelationsComponent: out = QelBaseUnknown_var::Adopt(new QelTPSViewRelationComponent()); break;
    case kQelNamingComponent: out = QelBaseUnknown_var::Adopt(new QelLumNamingComponent()); break;
    case kQelSetComponent: out = QelBaseUnknown_var::Adopt(new QelLumSetComponent()); break;
    case kQelCameraGeometryComponent: out = QelBaseUnknown_var::Adopt(new QelLumCameraGeometryComponent()); break;
    default: return E_FAIL;
  }
  return S_OK;
}
}  // namespace

HRESULT QelLumInstantiateComponentBase(int kind, QelBaseUnknown_var& out) { return InstantiateByNumber(kind, out); }
HRESULT QelTPSInstantiateComponentBase(int kind, QelBaseUnknown_var& out) { return InstantiateByNumber(kind, out); }
