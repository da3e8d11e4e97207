#include <span>

#include "engine/io/Nrbf.h"
#include "fuzz/Targets.h"
#include "game/framework/SaveData.h"
#include "game/framework/SaveSystem.h"

namespace fuzz {

int SaveRecord(const uint8_t* data, size_t size) {
    auto read = engine::nrbf::Read(std::span<const uint8_t>(data, size));
    if (!read) return 0;
    // Whatever the reader accepts, the game's records take or refuse with a reason.
    (void)game::Data::FromRecord(read.value());
    (void)game::framework::SaveData::FromRecord(read.value());
    // A record the writer can encode reads back, and encodes again to the same bytes. (Bytes,
    // not records, are compared: a NaN member is never equal to itself.)
    std::vector<uint8_t> written = engine::nrbf::Write(read.value());
    if (written.empty()) return 0;
    auto again = engine::nrbf::Read(written);
    if (!again) __builtin_trap();
    if (engine::nrbf::Write(again.value()) != written) __builtin_trap();
    return 0;
}

}  // namespace fuzz
