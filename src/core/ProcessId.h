#pragma once
// The running process's number, for file names that must not clash between two programs that
// write the same file at the same moment.

namespace lorventa {

long CurrentProcessId();

}  // namespace lorventa
