#pragma once
// The numbered annotation components. Each call makes a new component with one reference
// for the caller, who releases it after use (its handle does). Unknown numbers answer
// E_FAIL and a null handle. Both entry points know every number.
#include "QelVar.h"

// QelITPSViewRelations: views grouped under a view.
inline constexpr int kQelViewRelationsComponent = 45;
// QelILumNamingComponent: type and sub-type names of an annotation.
inline constexpr int kQelNamingComponent = 59;
// QelILumSetComponent: review modes, set kind and owner, owner's rep instances.
inline constexpr int kQelSetComponent = 62;
// QelILumCameraGeometry: a capture camera's geometry in its part's coordinates.
inline constexpr int kQelCameraGeometryComponent = 74;

HRESULT QelLumInstantiateComponentBase(int kind, QelBaseUnknown_var& out);
HRESULT QelTPSInstantiateComponentBase(int kind, QelBaseUnknown_var& out);
