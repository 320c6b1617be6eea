// Stands in for Mentor's DataConvert.exe in tests: appends its argument vector, one argument per
// line and "--" after the last, to the file named by LORVENTA_FAKE_RECORD, in one write.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* record = std::getenv("LORVENTA_FAKE_RECORD");
  if (record == nullptr) {
    return 0;
  }
  std::string lines;
  for (int i = 0; i < argc; ++i) {
    lines += argv[i];
    lines += '\n';
  }
  lines += "--\n";
  const int file = ::open(record, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (file < 0) {
    return 1;
  }
  const bool written =
      ::write(file, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  ::close(file);
  return written ? 0 : 1;
}
