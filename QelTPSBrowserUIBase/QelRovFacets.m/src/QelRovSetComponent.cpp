/*
 * Instantiates the host's set component and returns its handle, which is null when none is made.
 */
#include "QelRovSetComponent.h"

#include "QelAnnotationComponents.h"

QelVar<QelILumSetComponent> QelRovSetComponent() {
  QelBaseUnknown_var made;
  QelLumInstantiateComponentBase(kQelSetComponent, made);
  return QelVar<QelILumSetComponent>(made.get());
}
