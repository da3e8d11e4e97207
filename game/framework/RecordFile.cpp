#include "game/framework/RecordFile.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Nrbf.h"
#include "engine/platform/Files.h"

namespace game::framework {

namespace fs = std::filesystem;

engine::Result<std::optional<engine::nrbf::ClassRecord>> ReadRecordFile(const std::string& path) {
    using Read = engine::Result<std::optional<engine::nrbf::ClassRecord>>;
    if (!engine::FileExists(path)) return Read(std::nullopt);
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes) return Read::Fail("the file cannot be opened");
    auto parsed = engine::nrbf::Read(*bytes);
    if (!parsed) return Read::Fail(parsed.error());
    return Read(std::optional(std::move(parsed).value()));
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
        auto old = ReadRecordFile(path);
        bool replaceable = old && old.value() && (!isOurs || isOurs(*old.value()));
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
