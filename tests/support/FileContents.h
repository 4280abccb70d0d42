#pragma once
// Whole-file reads and writes and folder listings for tests, independent of the code under
// test.
#include <filesystem>
#include <string>

namespace orveltest {

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);
// Replaces the file with exactly these bytes; false on failure.
bool WriteAll(const std::filesystem::path& path, const std::string& bytes);
// How many entries the folder holds (files, folders, links).
int EntriesIn(const std::filesystem::path& folder);

}  // namespace orveltest
