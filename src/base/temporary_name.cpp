#include "base/temporary_name.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// ".NAME.PID.part", NAME cut short to keep the whole within 255 bytes.
std::string TemporaryFileName(std::string name, const std::string& pid) {
  constexpr size_t kLongestName = 255;
  const std::string suffix = "." + pid + ".part";
  name.resize(std::min(name.size(), kLongestName - 1 - suffix.size()));
  return "." + name + suffix;
}

std::string FolderOf(const fs::path& path) { return path.parent_path().empty() ? "." : path.parent_path().string(); }

}  // namespace

std::string TemporaryNameFor(const std::string& target) {
  const fs::path path(target);
  return FolderOf(path) + "/" + TemporaryFileName(path.filename().string(), std::to_string(::getpid()));
}

void RemoveStaleTemporaries(const std::string& target) {
#ifndef _WIN32
  const fs::path path(target);
  const std::string name = path.filename().string();
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(path), ec)) {
    // ".NAME.PID.part": the PID is the last word before ".part".
    const std::string pid_word = entry.path().stem().extension().string();
    const std::string pid = pid_word.empty() ? "" : pid_word.substr(1);
    if (entry.path().extension() != ".part" || pid.empty() || pid.size() > 9 ||
        pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // Another program's, or one whose process still runs: not ours to take.
    if (entry.path().filename() != TemporaryFileName(name, pid) || ::kill(pid_t(std::stol(pid)), 0) == 0 ||
        errno != ESRCH)
      continue;
    fs::remove(entry.path(), ec);
  }
#else
  (void)target;
#endif
}
