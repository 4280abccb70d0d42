#pragma once
// A folder of fake programs (shell scripts) that stands alone on PATH for the lifetime of
// the object, and a look at the process's children.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "FileContents.h"

namespace orveltest {

class FakePrograms {
 public:
  explicit FakePrograms(const std::filesystem::path& folder) : mFolder(folder) {
    std::filesystem::create_directories(folder);
    if (const char* path = std::getenv("PATH")) mSavedPath = path;
    ::setenv("PATH", folder.c_str(), 1);
  }
  ~FakePrograms() {
    if (mSavedPath)
      ::setenv("PATH", mSavedPath->c_str(), 1);
    else
      ::unsetenv("PATH");
  }
  FakePrograms(const FakePrograms&) = delete;
  FakePrograms& operator=(const FakePrograms&) = delete;

  // An executable shell script of that name.
  void Add(const std::string& name, const std::string& body) {
    const std::filesystem::path file = mFolder / name;
    ASSERT_TRUE(WriteAll(file, "#!/bin/sh\n" + body + "\n"));
    ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
  }

 private:
  std::filesystem::path mFolder;
  std::optional<std::string> mSavedPath;
};

// Whether this process has no child at all, running or unreaped.
inline bool NoChildLeft() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

}  // namespace orveltest
