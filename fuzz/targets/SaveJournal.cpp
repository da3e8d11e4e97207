#include <vector>

#include "engine/platform/FileTransaction.h"
#include "fuzz/Targets.h"

namespace fuzz {

int SaveJournal(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<engine::FileTransaction::Entry> entries;
    if (!engine::FileTransaction::DecodeJournal(bytes, entries)) return 0;
    // A journal that reads is exactly the encoding of what it read.
    if (engine::FileTransaction::EncodeJournal(entries) != bytes) __builtin_trap();
    return 0;
}

}  // namespace fuzz
