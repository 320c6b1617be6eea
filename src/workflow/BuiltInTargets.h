#pragma once
// The exports this build ships, registered once at start by the desktop program and the batch
// converter. Each export adds its own target here; no target is offered before its export exists.

#include "workflow/SaveTargets.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets();

}  // namespace lorventa
