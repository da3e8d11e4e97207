#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Writes the whole file so that a crash or a power loss at any point leaves either the old or
// the new content: a temporary file of a name no other writer uses is written in the same
// folder, flushed to disk, renamed over `path`, and the folder is flushed so the rename holds.
// Returns false (and logs why) when it could not.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& text);
// The name WriteFileAtomic writes through before the rename: "<path>.tmp.<pid>.<n>".
bool IsTemporaryOf(const std::string& fileName, const std::string& targetName);
// Renames and flushes the folder; false (logged) when it could not.
[[nodiscard]] bool RenameDurably(const std::string& from, const std::string& to);
// Removes the file and flushes the folder; a missing file is no error.
[[nodiscard]] bool RemoveDurably(const std::string& path);
// Flushes the folder's entries (renames, new and removed files) to disk.
[[nodiscard]] bool SyncFolder(const std::string& folder);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
// At most `limit` bytes: nothing when the file is larger (sizeOut tells how large).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t limit,
                                                  uint64_t* sizeOut);
std::optional<std::string> ReadFileText(const std::string& path);
bool FileExists(const std::string& path);
[[nodiscard]] bool MakeDirectories(const std::string& path);

// Scratch folders thrown away after the run (a level run's copy of the records): writes there
// skip the flushes to disk, which cost a save most of its time, so a crash may leave a write
// half done there. Never for a player's folder. `folder` is matched exactly (not its
// subfolders nor a folder whose name merely starts the same).
void SetFlushSkipped(const std::string& folder, bool skip);
bool FlushSkipped(const std::string& folder);

// What a path names, for messages that say why a file cannot be used.
enum class PathKind { Missing, File, Folder, Other };
PathKind KindOf(const std::string& path);

// Why the last write, rename or removal of this thread failed ("" before any failure), for the
// message that tells the player.
const std::string& LastWriteError();
// Logs a failed write and keeps it as the last one.
void NoteWriteFailure(const std::string& why);

// Test hook: when set, WriteFileAtomic stops after writing the temporary file, as a crash
// before the rename would.
inline std::atomic<bool> gSimulateCrashBeforeRename = false;

}  // namespace engine
