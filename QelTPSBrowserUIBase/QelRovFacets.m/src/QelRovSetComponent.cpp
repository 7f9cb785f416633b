#include "QelRovSetComponent.h"

#include "QelAnnotationComponents.h"

namespace {
constexpr int kSetComponent = 62;
}  // namespace

QelVar<QelILumSetComponent> QelRovSetComponent() {
  QelBaseUnknown_var made;
  QelLumInstantiateComponentBase(kSetComponent, made);
  return QelVar<QelILumSetComponent>(made.get());
}
