/*
 * Starts an external program on one output file and returns without waiting for it to finish. Each
 * Start searches the stored path anew, builds an absolute file name, spawns the child and hands
 * its pid to a detached thread. A true result means only that the process was started; its exit
 * status is discarded.
 */
#include "workflow/DataConvertEncryptor.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace lorventa {
namespace {

constexpr std::string_view kProgram = "DataConvert.exe";

// An unset PATH becomes an empty search path, in which no program is found, so Start returns
// false.
std::string EnvironmentPath() {
  const char* value = std::getenv("PATH");
  return value == nullptr ? std::string() : std::string(value);
}

void ReapWhenDone(pid_t child) {
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave the child unreaped.
  while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

std::optional<std::filesystem::path> FindProgramOnPath(std::string_view program,
                                                       std::string_view searchPath) {
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    // With npos left in place, end + 1 would wrap to 0 and the search would start over for ever.
    // For "/a:/b" the last entry ends at 5, start becomes 6 and the loop stops.
    if (end == std::string_view::npos) {
      end = searchPath.size();
    }
    const std::string_view folder = searchPath.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder.front() != '/') {
      continue;
    }
    std::filesystem::path candidate = std::filesystem::path(folder) / program;
    std::error_code error;
    // Folders must be ruled out first, since for them X_OK means permission to enter.
    if (std::filesystem::is_regular_file(candidate, error)
        && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

DataConvertEncryptor::DataConvertEncryptor(std::filesystem::path folder, std::string searchPath)
    : mFolder(std::move(folder)), mSearchPath(std::move(searchPath)) {}

DataConvertEncryptor::DataConvertEncryptor(std::filesystem::path folder)
    : DataConvertEncryptor(std::move(folder), EnvironmentPath()) {}

bool DataConvertEncryptor::Start(std::string_view relative) {
  const std::optional<std::filesystem::path> program = FindProgramOnPath(kProgram, mSearchPath);
  if (!program) {
    return false;
  }
  std::error_code error;
  std::filesystem::path file = std::filesystem::absolute(mFolder / relative, error);
  if (error) {
    file = mFolder / relative;
  }
  // These strings own the writable characters argv points to, so they must live until the spawn
  // call returns.
  std::string arguments[] = {std::string(kProgram), "-w", "-encrypt", "-i", file.string()};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                  arguments[3].data(), arguments[4].data(), nullptr};
  // The program's own path holds a folder, so nothing is searched again here.
  pid_t child = 0;
  // The spawn call returns its error number directly, so any nonzero value is a failure.
  if (::posix_spawnp(&child, program->c_str(), nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  try {
    std::thread(ReapWhenDone, child).detach();
  } catch (const std::system_error&) {
    // No thread to wait: reap it now if it is already done; otherwise it stays until the end.
    ::waitpid(child, nullptr, WNOHANG);
  }
  return true;
}

}  // namespace lorventa
