/*
 * Chooses, checks and locks the save folder, and holds the process-wide answer to whether saving
 * may go on. Init lets go of the previous folder, proves the new one writable and takes the lock,
 * and only then finishes an interrupted save, because another game could be using those files
 * until the lock is held. Saving is on while the state is Usable and neither the disabled nor the
 * suspended flag is set; the two are separate so that ending a suspension cannot undo a failure.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileTransaction.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebStorage.h"
#endif

namespace engine {

namespace {
struct FolderState {
    std::string path;
    DataFolder::State state = DataFolder::State::Usable;
    std::string problem;
    bool savingDisabled = false;
    bool savingSuspended = false;
    bool savingFailed = false;
    // -1 means no lock is held.
    int lockFd = -1;
};
FolderState& S() {
    static FolderState s;
    return s;
}
std::string TrimSlash(std::string p) {
    // Stops at one character so that the root folder survives: "/data//" becomes "/data", "/"
    // stays "/".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}
std::string LockPath(const std::string& folder) {
    return folder + "/keepfall.lock";
}

// A file can be created, written, flushed and removed: what every save needs.
std::string WriteProblem(const std::string& folder) {
    // The process id keeps two games that probe the same folder off each other's file.
    std::string probe = folder + "/.keepfall-probe." + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    bool ok = ::write(fd, "ok", 2) == 2 && ::fsync(fd) == 0;
    // Copied at once, since close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok ? "" : std::strerror(err);
}
}  // namespace

std::string DataFolder::Resolve(const std::string& overridePath) {
    if (!overridePath.empty()) return TrimSlash(overridePath);
    if (const char* e = std::getenv("KEEPFALL_DATA_DIR"); e && *e) return TrimSlash(e);
    // Only the shared locations get a "keepfall" folder appended: "/srv/x/" here gives
    // "/srv/x/keepfall", while the override and KEEPFALL_DATA_DIR are used as given.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return TrimSlash(x) + "/keepfall";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/keepfall";
}

DataFolder::State DataFolder::Init(const std::string& overridePath) {
    Release();
    // Saves of the last folder are written (under its lock) and told; this one starts afresh.
    Saves().Reset();
    FolderState& s = S();
    s.path = Resolve(overridePath);
    s.state = State::Usable;
    s.problem.clear();
    s.savingDisabled = false;
    s.savingSuspended = false;
    s.savingFailed = false;
    auto fail = [&](State st, const std::string& why) {
        s.state = st;
        s.problem = why;
        Log::Error(why);
        return st;
    };
    PathKind kind = KindOf(s.path);
    // A missing folder is fine, as the next step creates it.
    if (kind != PathKind::Missing && kind != PathKind::Folder)
        return fail(State::Unusable, "progress cannot be saved: the data folder \"" + s.path +
                                         "\" is a file, not a folder");
    if (!MakeDirectories(s.path))
        return fail(State::Unusable, "progress cannot be saved: the data folder \"" + s.path +
                                         "\" cannot be created");
    if (std::string why = WriteProblem(s.path); !why.empty())
        return fail(State::Unusable, "progress cannot be saved: the data folder \"" + s.path +
                                         "\" cannot be written (" + why + ")");
#ifdef __EMSCRIPTEN__
    // The browser's storage under the folder: flock always succeeds there, and the page holds
    // the lock that keeps a second tab from storing over this one's progress.
    if (std::string why = web::DataFolderProblem(); !why.empty())
        return fail(State::Unusable, "progress cannot be saved: " + why);
#endif
    std::string lock = LockPath(s.path);
    // Opened without O_TRUNC so that the holder's process id is still there to report if the lock
    // is taken. O_CLOEXEC matters because a child program inheriting the descriptor would keep the
    // lock alive after this game closes it.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(State::Unusable, "progress cannot be saved: the lock \"" + lock +
                                         "\" cannot be opened (" + std::strerror(errno) + ")");
    // LOCK_NB fails at once where a plain flock would wait for the other game. The lock counts,
    // not the file: one left by a crash does not block, as the system drops the lock with its
    // process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        long holder = LockHolder(s.path);
        return fail(State::InUse,
                    "the data folder \"" + s.path + "\" is in use by another Keepfall" +
                        (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()));
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // The id only serves the message shown to a second game, so failing to write it is no reason
    // to stop.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Warning("cannot write the process id into \"" + lock + "\"");
    // Stored before recovery, so that Release still closes the lock if recovery fails.
    s.lockFd = fd;
    if (!FileTransaction::Recover(s.path))
        return fail(State::Unusable,
                    "progress cannot be saved: the save interrupted last time "
                    "cannot be finished in \"" +
                        s.path + "\" (it is kept for the next start)");
    return State::Usable;
}

void DataFolder::Release() {
    // What is still being written is written while the lock keeps other games out.
    FinishSaves();
    FolderState& s = S();
    if (s.lockFd >= 0) {
        // Emptied first so a stale id never names a process that has let go.
        [[maybe_unused]] int emptied = ::ftruncate(s.lockFd, 0);
        ::close(s.lockFd);
        s.lockFd = -1;
    }
}

long DataFolder::LockHolder(const std::string& folder) {
    auto text = ReadFileText(LockPath(folder));
    if (!text) return 0;
    // An emptied file gives 0, the same as a missing one.
    return std::strtol(text->c_str(), nullptr, 10);
}

const std::string& DataFolder::path() {
    // The path is empty only before the first Init, so asking for it early picks and locks the
    // default folder.
    if (S().path.empty()) Init();
    return S().path;
}

DataFolder::State DataFolder::state() {
    return S().state;
}

bool DataFolder::savingEnabled() {
    return S().state == State::Usable && !S().savingDisabled && !S().savingSuspended;
}

void DataFolder::SuspendSaving(bool suspended) {
    S().savingSuspended = suspended;
}

const std::string& DataFolder::problem() {
    return S().problem;
}

void DataFolder::DisableSaving(const std::string& why) {
    S().savingDisabled = true;
    // An earlier problem is kept, as it is the first cause; SavingFailed replaces it.
    if (S().problem.empty()) S().problem = why;
}

void DataFolder::SavingFailed(const std::string& why) {
    if (S().savingFailed) return;  // said once
    // Both flags are set before the listener runs, so it finds saving already off, and a failure
    // reported from inside it returns at once.
    S().savingFailed = true;
    S().savingDisabled = true;
    S().problem = why;
    Log::Error(why);
    if (onSavingFailed) onSavingFailed(why);
}

bool DataFolder::savingFailed() {
    return S().savingFailed;
}

}  // namespace engine
