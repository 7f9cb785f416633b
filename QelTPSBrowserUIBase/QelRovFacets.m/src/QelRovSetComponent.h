#pragma once
// The annotation sets component, where the module reads the review modes and each set's
// kind and owner. Each call makes a new component held by the returned handle; null when
// the host offers none.
#include "QelILumSetComponent.h"
#include "QelVar.h"

QelVar<QelILumSetComponent> QelRovSetComponent();
