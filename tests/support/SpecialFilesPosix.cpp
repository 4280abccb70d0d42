#include <sys/stat.h>

#include <system_error>

#include "FileSizeLimit.h"
#include "SpecialFiles.h"

namespace orveltest {

std::filesystem::path EndlessDevice() { return "/dev/zero"; }

ScopedPipe::ScopedPipe(const std::filesystem::path& path) : mPath(path), mMade(::mkfifo(path.c_str(), 0600) == 0) {}

ScopedPipe::~ScopedPipe() = default;

struct ScopedFailingWrites::State {
  ScopedFileSizeLimit limit{100};
};

ScopedFailingWrites::ScopedFailingWrites(const std::filesystem::path&) : mState(std::make_unique<State>()) {}

ScopedFailingWrites::~ScopedFailingWrites() = default;

bool ScopedFailingWrites::Active() const { return mState->limit.Active(); }

bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return !error;
}

}  // namespace orveltest
