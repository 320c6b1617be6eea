/*
 * Casts each platform's own process id type to long, so callers see one type.
 */
#include "core/ProcessId.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace lorventa {

long CurrentProcessId() {
#if defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

}  // namespace lorventa
