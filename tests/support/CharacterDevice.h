#pragma once
// A character device that a test may lead a symbolic link to without risk, for POSIX tests.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

namespace orveltest {

// A node with the numbers of /dev/null made in folder (the superuser may make one), else
// /dev/null itself when this process cannot write /dev, so that no code under test could put
// a file in its place; empty when neither holds.
inline std::filesystem::path HarmlessCharacterDevice(const std::filesystem::path& folder) {
  const std::filesystem::path node = folder / "null";
  if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return node;
  if (::access("/dev", W_OK) != 0) return "/dev/null";
  return {};
}

}  // namespace orveltest
