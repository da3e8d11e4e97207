#include "game/framework/RecordFile.h"

#include "engine/base/Log.h"
#include "engine/io/Nrbf.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileTransaction.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"

namespace game::framework {

engine::Result<std::optional<engine::nrbf::ClassRecord>> ReadRecordFile(const std::string& path) {
    using Read = engine::Result<std::optional<engine::nrbf::ClassRecord>>;
    // A save still on its way to the disk is read as it will be there.
    if (auto unwritten = engine::UnwrittenSave(path)) {
        auto parsed = engine::nrbf::Read(*unwritten);
        if (!parsed) return Read::Fail(parsed.error());
        return Read(std::optional(std::move(parsed).value()));
    }
    engine::PathKind kind = engine::KindOf(path);
    if (kind == engine::PathKind::Missing) return Read(std::nullopt);
    if (kind == engine::PathKind::Folder) return Read::Fail("it is a folder, not a save file");
    if (kind != engine::PathKind::File) return Read::Fail("it is not a regular file");
    uint64_t size = 0;
    auto bytes = engine::ReadFileBytes(path, kMaxSaveFileBytes, &size);
    if (!bytes && size > kMaxSaveFileBytes)
        return Read::Fail("the file is " + std::to_string(size) +
                          " bytes; a save file is never larger than " +
                          std::to_string(kMaxSaveFileBytes) + " bytes");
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
    // Written and flushed like a save, so the copy is on disk before the file is replaced.
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes || !engine::WriteFileAtomic(aside, *bytes)) {
        engine::Log::Error("cannot keep \"" + path + "\" aside as \"" + aside +
                           "\"; not saving over it");
        return false;
    }
    engine::Log::Warning("kept the unreadable \"" + path + "\" as \"" + aside +
                         "\" before saving over it");
    return true;
}
}  // namespace

bool WriteRecordFile(const std::string& path, const engine::nrbf::ClassRecord& record,
                     const RecordCheck& isOurs) {
    // Said once at the start (a notice, or the exit of a headless run); not at every save.
    if (!engine::DataFolder::savingEnabled()) return false;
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
    return engine::FileTransaction::Write(path, bytes);
}

bool SaveTogether(const std::function<bool()>& stage, const std::string& note) {
    engine::FileTransaction save;
    const bool staged = stage();
    if (save.outer() && !note.empty()) engine::FileTransaction::Note(note);
    if (!engine::DataFolder::savingEnabled()) {
        if (save.outer()) save.Abort();
        return false;
    }
    if (!staged) save.Abort();
    if (save.Commit() && staged) return true;
    // A write of the writer's thread that failed first is the one to tell.
    engine::CheckSaves();
    engine::ReportFailedSave(engine::LastWriteError());
    return false;
}

}  // namespace game::framework
