#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Writes the whole file so that a crash at any point leaves either the old or the new content:
// a temporary file in the same folder is written, flushed to disk, then renamed over `path`.
// Returns false (and logs why) when it could not.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFileAtomic(const std::string& path, const std::string& text);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
std::optional<std::string> ReadFileText(const std::string& path);
bool FileExists(const std::string& path);
bool MakeDirectories(const std::string& path);

// Test hook: when set, WriteFileAtomic stops after writing the temporary file, as a crash
// before the rename would.
inline bool gSimulateCrashBeforeRename = false;

}  // namespace engine
