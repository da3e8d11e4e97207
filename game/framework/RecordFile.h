#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Result.h"
#include "engine/io/NrbfRecord.h"

namespace game::framework {

// The library the game's saved classes belong to, as the library record names it.
inline constexpr const char* kLibraryName =
    "Keepfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A save is a few hundred bytes; a file above this is refused unread.
inline constexpr uint64_t kMaxSaveFileBytes = 1u << 20;

// Reads the one record stored in a save file: nothing when the file does not exist (a first
// run), an error saying why when it exists but cannot be read.
engine::Result<std::optional<engine::nrbf::ClassRecord>> ReadRecordFile(const std::string& path);

// Whether a record read from a file is one this save may replace.
using RecordCheck = std::function<bool(const engine::nrbf::ClassRecord&)>;

// Writes the record through a temporary file and a rename, so a crash leaves the old file. An
// existing file that does not hold a record `isOurs` accepts (damaged, or of another kind) is
// first copied aside as "<file>.damaged" (".damaged.1", ... if taken), so nothing is lost
// silently; when that copy cannot be made the save is refused.
bool WriteRecordFile(const std::string& path, const engine::nrbf::ClassRecord& record,
                     const RecordCheck& isOurs);

// Every save of the game goes through here: `stage` writes its records (and changes what goes
// with them in memory) inside one transaction, which joins an open one. The records are
// encoded as they are now and handed to the save writer (engine::Saves()), which may write
// them after this returns; the game reads them back from it until they are on disk. True
// when they were taken (or, with the synchronous writer, written). When a write fails,
// nothing more is saved this run, the folder keeps what the next start reads whole, and the
// player is told once (DataFolder::SavingFailed; at the next frame when the writer's thread
// failed). When saving is off (--no-save, a folder that cannot hold saves) `stage` still runs
// and nothing is written. `note` is logged as the writing begins (an outer save's only).
bool SaveTogether(const std::function<bool()>& stage, const std::string& note = {});

}  // namespace game::framework
