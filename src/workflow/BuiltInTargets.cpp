#include "workflow/BuiltInTargets.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;
  return targets;
}

}  // namespace lorventa
