// fontconfig keeps its configuration for the life of the process and Qt never frees it; that is
// the one leak the sanitizer build of the tests that start Qt is told to ignore.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}
