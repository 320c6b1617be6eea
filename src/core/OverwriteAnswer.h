#pragma once
// The answers to "Перезаписать?" before an existing output file is replaced.

namespace lorventa {

enum class OverwriteAnswer { Yes, YesToAll, No };

}  // namespace lorventa
