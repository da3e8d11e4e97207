#include "game/framework/RecordFile.h"

#include <filesystem>

#include "engine/io/Nrbf.h"
#include "engine/platform/Files.h"
#include "engine/base/Log.h"

namespace game::framework {

namespace fs = std::filesystem;

RecordRead ReadRecordFile(const std::string& path) {
    RecordRead out;
    if (!engine::FileExists(path)) return out;
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        out.status = RecordStatus::Unreadable;
        out.error = "the file cannot be opened";
        return out;
    }
    auto parsed = engine::nrbf::Read(*bytes);
    if (!parsed) {
        out.status = RecordStatus::Unreadable;
        out.error = parsed.error();
        return out;
    }
    out.status = RecordStatus::Ok;
    out.record = std::move(parsed).value();
    return out;
}

namespace {
bool KeepAside(const std::string& path) {
    std::string aside = path + ".damaged";
    for (int i = 1; engine::FileExists(aside) && i < 1000; ++i)
        aside = path + ".damaged." + std::to_string(i);
    std::error_code ec;
    fs::copy_file(path, aside, fs::copy_options::none, ec);
    if (ec) {
        engine::Log::Error("cannot keep \"" + path + "\" aside as \"" + aside +
                           "\": " + ec.message() + "; not saving over it");
        return false;
    }
    engine::Log::Warning("kept the unreadable \"" + path + "\" as \"" + aside +
                         "\" before saving over it");
    return true;
}
}  // namespace

bool WriteRecordFile(const std::string& path, const engine::nrbf::ClassRecord& record,
                     const RecordCheck& isOurs) {
    if (engine::FileExists(path)) {
        RecordRead old = ReadRecordFile(path);
        bool replaceable = old.status == RecordStatus::Ok && (!isOurs || isOurs(old.record));
        if (!replaceable && !KeepAside(path)) return false;
    }
    std::vector<uint8_t> bytes = engine::nrbf::Write(record);
    if (bytes.empty()) {
        engine::Log::Error("cannot encode the record for \"" + path + "\"");
        return false;
    }
    return engine::WriteFileAtomic(path, bytes);
}

}  // namespace game::framework
