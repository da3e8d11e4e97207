/*
 * Wraps file reads, writes, renames and removals, flushing each change to disk before success is
 * reported. WriteFileAtomic takes a temporary file through write, flush and rename; like
 * RenameDurably and RemoveDurably it ends in SyncFolder, which makes the folder entry last. A
 * failed step goes through WriteFailed, which logs the reason and keeps it per thread for
 * LastWriteError. Folders registered with SetFlushSkipped take the same path without the fsync
 * calls.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebStorage.h"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// A bare file name gives ".", since SyncFolder has to open the folder by a usable path.
std::string FolderOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Unique within the process by the counter and between processes by the pid, so two writers
// never write through the same temporary file.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
}

// Each thread's own: the save writer's thread says why its write failed, the main thread why
// its own did.
std::string& LastError() {
    thread_local std::string e;
    return e;
}

void WriteFailed(const std::string& why) {
    LastError() = why;
    Log::Error(why);
}

// Makes different spellings of one folder match as set keys: saves/./run/ becomes saves/run. The
// length test keeps the root / from being emptied.
std::string Normal(const std::string& folder) {
    std::string n = fs::path(folder).lexically_normal().string();
    while (n.size() > 1 && n.back() == '/')
        n.pop_back();
    return n;
}

// Read by the save writer's thread as it writes.
std::mutex gSkippedLock;
std::set<std::string>& Skipped() {
    static std::set<std::string> s;
    return s;
}

}  // namespace

void SetFlushSkipped(const std::string& folder, bool skip) {
    std::lock_guard lock(gSkippedLock);
    if (skip)
        Skipped().insert(Normal(folder));
    else
        Skipped().erase(Normal(folder));
}

bool FlushSkipped(const std::string& folder) {
    std::lock_guard lock(gSkippedLock);
    return !Skipped().empty() && Skipped().count(Normal(folder)) > 0;
}

const std::string& LastWriteError() {
    return LastError();
}

void NoteWriteFailure(const std::string& why) {
    WriteFailed(why);
}

bool SyncFolder(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // The browser keeps the data folder in IndexedDB, not on a disk: flushing it is storing it
    // there (a copy of the folder as it is now, see Storage.js).
    (void)folder;
    web::PersistDataFolder();
    return true;
#else
    if (FlushSkipped(folder)) return true;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        WriteFailed("cannot flush the folder \"" + folder + "\": " + std::strerror(errno));
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // errno is read before ::close, which may overwrite it.
    if (!ok) WriteFailed("cannot flush the folder \"" + folder + "\": " + std::strerror(errno));
    ::close(fd);
    return ok;
#endif
}

bool RenameDurably(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        WriteFailed("cannot replace \"" + to + "\": " + std::strerror(errno));
        return false;
    }
    // A false from here comes after the rename has already happened; only its flush failed.
    return SyncFolder(FolderOf(to));
}

bool RemoveDurably(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return true;
        WriteFailed("cannot remove \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    return SyncFolder(FolderOf(path));
}

bool IsTemporaryOf(const std::string& fileName, const std::string& targetName) {
    const std::string prefix = targetName + ".tmp.";
    // For a.sav, the name a.sav.tmp.7.1 matches, while a.sav.tmp. with nothing behind it does not.
    // What follows the prefix is not checked.
    return fileName.size() > prefix.size() && fileName.compare(0, prefix.size(), prefix) == 0;
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = TemporaryName(path);
    // O_EXCL refuses a name that already exists instead of writing into that file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        WriteFailed("cannot write \"" + tmp + "\": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    // ::write may take only part: of 10 bytes it may take 4, and the next pass sends the other 6
    // from offset 4. A call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            WriteFailed("cannot write \"" + tmp + "\": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename, or a power loss could leave the final
    // name on incomplete data.
    const bool flush = !FlushSkipped(FolderOf(path));
    if ((flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
        WriteFailed("cannot flush \"" + tmp + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Leaves the temporary file behind, as a real crash would, for FileTransaction::Recover to
    // clear.
    if (gSimulateCrashBeforeRename) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        WriteFailed("cannot replace \"" + path + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The new content is already in place here, so false means only that the rename may not
    // survive a power loss.
    return SyncFolder(FolderOf(path));
}

bool WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    if (KindOf(path) != PathKind::File) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t limit,
                                                  uint64_t* sizeOut) {
    std::error_code ec;
    uint64_t size = KindOf(path) == PathKind::File ? fs::file_size(path, ec) : 0;
    // Set before the limit is tested, so the caller learns the size of a refused file.
    if (sizeOut) *sizeOut = size;
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives just the bytes really read.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::optional<std::string> ReadFileText(const std::string& path) {
    // A folder opens as a stream that reads nothing; it is not an empty file.
    if (KindOf(path) != PathKind::File) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder itself is checked because create_directories also returns false when it already
    // exists.
    return fs::is_directory(path, ec);
}

PathKind KindOf(const std::string& path) {
    struct stat st {};
    // ::stat follows links, so a link counts as what it points to. Any failure, a denied path
    // included, reports Missing.
    if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return PathKind::Other;
}

}  // namespace engine
