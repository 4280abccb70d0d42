#include <system_error>

#include "FileIO.h"

namespace iplug {

bool CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace iplug
