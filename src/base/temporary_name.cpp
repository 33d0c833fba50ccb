#include "base/temporary_name.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

std::string TemporaryNameFor(const std::string& target) {
  constexpr size_t kLongestName = 255;
  const std::filesystem::path path(target);
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  const std::string suffix = "." + std::to_string(::getpid()) + ".part";
  std::string name = path.filename().string();
  name.resize(std::min(name.size(), kLongestName - 1 - suffix.size()));
  return folder + "/." + name + suffix;
}
