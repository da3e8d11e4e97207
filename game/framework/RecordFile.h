#pragma once

#include <functional>
#include <string>

#include "engine/io/NrbfRecord.h"

namespace game::framework {

// The library the game's saved classes belong to, as the library record names it.
inline constexpr const char* kLibraryName =
    "Keepfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class RecordStatus { Missing, Ok, Unreadable };

struct RecordRead {
    RecordStatus status = RecordStatus::Missing;
    engine::nrbf::ClassRecord record;
    std::string error;  // why it is unreadable
};

// Reads the one record stored in a save file.
RecordRead ReadRecordFile(const std::string& path);

// Whether a record read from a file is one this save may replace.
using RecordCheck = std::function<bool(const engine::nrbf::ClassRecord&)>;

// Writes the record through a temporary file and a rename, so a crash leaves the old file. An
// existing file that does not hold a record `isOurs` accepts (damaged, or of another kind) is
// first copied aside as "<file>.damaged" (".damaged.1", ... if taken), so nothing is lost
// silently; when that copy cannot be made the save is refused.
bool WriteRecordFile(const std::string& path, const engine::nrbf::ClassRecord& record,
                     const RecordCheck& isOurs);

}  // namespace game::framework
