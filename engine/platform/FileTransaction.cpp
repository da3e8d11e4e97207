/*
 * Stages a group of file writes in one process-wide Open record and carries them out through a
 * journal. While a transaction is open, Write only adds to that record; the outer Commit moves it
 * out as a SaveJob for the save writer. WriteJob carries out such a job: it writes the journal,
 * then Apply writes the files and removes the journal. Recover feeds a leftover journal through
 * the same Apply, so a resumed save takes the same steps as a normal one.
 */
#include "engine/platform/FileTransaction.h"

#include <filesystem>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "keepfall save journal 1\n";
// Marks a journal as complete: text cut off before this line does not decode.
constexpr std::string_view kEnd = "end\n";
// A journal holds a few save records; anything larger is not one of ours.
constexpr size_t kMaxJournal = 4u << 20;

struct Open {
    bool active = false;
    bool aborted = false;
    std::string folder;
    std::vector<FileTransaction::Entry> entries;
    std::string note;
};
Open& Current() {
    static Open o;
    return o;
}

bool InjectedFailure(const std::string& path) {
    // Said as WriteFileAtomic says a full disk.
    NoteWriteFailure("cannot write \"" + path + "\": No space left on device");
    return false;
}

// The name is joined to the folder and also fills a line of the journal, so a slash would lead
// elsewhere and a newline would break the format.
bool PlainName(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\n') == std::string::npos && n.find('\0') == std::string::npos;
}

// Writes each entry over its file, then removes the journal. `step` counts the steps done, for
// the test seams (`stopAfter`, `failAt`). False when a file could not be written (the journal
// then stays).
bool Apply(const std::string& folder, const std::vector<FileTransaction::Entry>& entries, int& step,
           int stopAfter, int failAt) {
    // Steps run on from the caller's count: with two files, WriteJob enters at 1 after the
    // journal, the files are steps 2 and 3, and the removal is step 4.
    for (const auto& e : entries) {
        const std::string path = folder + "/" + e.name;
        if (++step == failAt) return InjectedFailure(path);
        if (!WriteFileAtomic(path, e.bytes)) return false;
        if (step == stopAfter) return false;
    }
    const std::string journal = folder + "/" + FileTransaction::kJournalName;
    bool removed = ++step == failAt ? InjectedFailure(journal) : RemoveDurably(journal);
    // A leftover journal holds the bytes just written, so replaying it changes nothing and the
    // save still counts as done.
    if (!removed)
        Log::Warning("the saves are written, but \"" + journal +
                     "\" stays; the next start writes the same files from it again");
    return true;
}
}  // namespace

// The byte count lets the content hold newlines of its own: a file a with the bytes xyz becomes a,
// 3 and xyz, each followed by a newline.
std::vector<uint8_t> FileTransaction::EncodeJournal(const std::vector<Entry>& entries) {
    std::string head(kMagic);
    std::vector<uint8_t> out(head.begin(), head.end());
    for (const Entry& e : entries) {
        std::string line = e.name + "\n" + std::to_string(e.bytes.size()) + "\n";
        out.insert(out.end(), line.begin(), line.end());
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
        out.push_back('\n');
    }
    out.insert(out.end(), kEnd.begin(), kEnd.end());
    return out;
}

// On false, out may hold the entries read so far, so use it only after true.
bool FileTransaction::DecodeJournal(const std::vector<uint8_t>& bytes, std::vector<Entry>& out) {
    out.clear();
    std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (s.substr(0, kMagic.size()) != kMagic) return false;
    size_t at = kMagic.size();
    auto line = [&](std::string& v) {
        size_t nl = s.find('\n', at);
        if (nl == std::string_view::npos) return false;
        v = std::string(s.substr(at, nl - at));
        at = nl + 1;
        return true;
    };
    while (true) {
        // Compares the whole remainder, so a file that is itself named end is still read as an
        // entry. A journal with no entries is refused.
        if (s.substr(at) == kEnd) return !out.empty();
        Entry e;
        std::string size;
        // At most eight digits keeps std::stoul from overflowing. A leading zero is refused,
        // though 0 alone is valid and means an empty file.
        if (!line(e.name) || !PlainName(e.name) || !line(size) || size.empty() || size.size() > 8 ||
            size.find_first_not_of("0123456789") != std::string::npos ||
            (size.size() > 1 && size[0] == '0'))
            return false;
        for (const Entry& seen : out)
            if (seen.name == e.name) return false;  // a file is written once
        size_t n = std::stoul(size);
        // The size test comes first because the later subtraction would wrap around. With 5 bytes
        // left, n = 5 fails for lack of the closing newline, and n = 4 passes if the fifth byte is
        // one.
        if (n > s.size() - at || s.size() - at - n < 1 || s[at + n] != '\n') return false;
        e.bytes.assign(bytes.begin() + static_cast<long>(at),
                       bytes.begin() + static_cast<long>(at + n));
        at += n + 1;
        out.push_back(std::move(e));
    }
}

FileTransaction::FileTransaction() {
    Open& o = Current();
    if (o.active) return;  // joins the open one
    outer_ = true;
    o = Open{};
    o.active = true;
}

FileTransaction::~FileTransaction() {
    // Commit logged why it failed; the files before the transaction stand.
    if (outer_ && Current().active && !Commit())
        Log::Warning("a save transaction ended by its scope was not committed");
}

bool FileTransaction::open() {
    return Current().active;
}

// True from a staged write means only that the bytes were accepted; disk errors appear at Commit
// or later.
bool FileTransaction::Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    Open& o = Current();
    if (!o.active) return WriteFileAtomic(path, bytes);
    if (o.aborted) return false;
    fs::path p(path);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    std::string name = p.filename().string();
    // The first staged file sets the folder. Folders are compared as text, so saves and ./saves
    // count as different.
    if (o.entries.empty()) o.folder = folder;
    if (folder != o.folder || !PlainName(name)) {
        Log::Error("cannot save \"" + path + "\" with files of \"" + o.folder + "\"");
        return false;
    }
    // The last bytes given for a name win. DecodeJournal also insists on one entry per name.
    for (Entry& e : o.entries)
        if (e.name == name) {
            e.bytes = bytes;
            return true;
        }
    o.entries.push_back({name, bytes});
    return true;
}

void FileTransaction::Abort() {
    Open& o = Current();
    if (!o.active) return;
    // The transaction stays active, so later writes are refused instead of going straight to disk
    // until the outer Commit ends it.
    o.aborted = true;
    o.entries.clear();
}

void FileTransaction::Note(const std::string& text) {
    if (Current().active) Current().note = text;
}

bool FileTransaction::Commit() {
    if (!outer_) return !Current().aborted;  // the outer transaction commits
    // Taken out and reset before the submit, so the transaction is closed whatever the result, and
    // the destructor does not commit it again.
    Open o = std::move(Current());
    Current() = Open{};
    if (o.aborted) return false;
    if (o.entries.empty()) return true;
    return Saves().Submit(
        SaveJob{o.folder, std::move(o.entries), std::move(o.note), stopAfterStep, failAtStep});
}

bool FileTransaction::WriteJob(const SaveJob& job) {
    if (!job.note.empty()) Log::Info(job.note);
    if (!job.journaled) {
        bool ok = true;
        // The write stands before && so that one failure does not skip the remaining files.
        for (const auto& e : job.entries)
            ok = WriteFileAtomic(job.folder + "/" + e.name, e.bytes) && ok;
        return ok;
    }
    const std::string journal = job.folder + "/" + kJournalName;
    int step = 1;
    if (step == job.failAtStep) return InjectedFailure(journal);
    if (!WriteFileAtomic(journal, EncodeJournal(job.entries))) return false;
    if (step == job.stopAfterStep) return false;
    return Apply(job.folder, job.entries, step, job.stopAfterStep, job.failAtStep);
}

bool FileTransaction::Recover(const std::string& folder) {
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec)) {
        std::string name = f.path().filename().string();
        // "<name>.tmp.<pid>.<n>": the lock is ours, so no writer is still using it.
        size_t tmp = name.rfind(".tmp.");
        // In a.sav.tmp.123.4 the tail is 123.4 with its dot at 3, so the file is removed. Tails
        // such as 12, .4 or 12.x leave the file alone.
        if (tmp == std::string::npos || tmp == 0) continue;
        std::string tail = name.substr(tmp + 5);
        size_t dot = tail.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 >= tail.size() ||
            tail.find_first_not_of("0123456789.") != std::string::npos)
            continue;
        if (!RemoveDurably(f.path().string()))
            Log::Warning("could not remove the leftover temporary file \"" + f.path().string() +
                         "\"");
    }
    std::string journal = folder + "/" + kJournalName;
    if (!FileExists(journal)) return true;
    uint64_t size = 0;
    auto bytes = ReadFileBytes(journal, kMaxJournal, &size);
    std::vector<Entry> entries;
    if (!bytes || !DecodeJournal(*bytes, entries)) {
        // Renamed into place only when whole, so this is damage from outside: the files it
        // would have written still hold the state before it.
        Log::Error("the save journal \"" + journal +
                   "\" is damaged; keeping the saves as they are (the journal is kept as \"" +
                   journal + ".damaged\")");
        if (!RenameDurably(journal, journal + ".damaged"))
            Log::Warning("could not set the damaged journal aside; it stays \"" + journal + "\"");
        return true;
    }
    Log::Info("finishing the save that was interrupted (\"" + journal + "\")");
    int step = 0;
    // Steps count up from 1, so -1 matches none and neither test seam acts during recovery.
    const bool done = Apply(folder, entries, step, -1, -1);
    if (!done)
        Log::Error("the interrupted save could not be finished; \"" + journal +
                   "\" is kept for the next start");
    return done;
}

}  // namespace engine
