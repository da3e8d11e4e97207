#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebStorage.h"
#endif

namespace engine {

namespace fs = std::filesystem;

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write \"" + tmp + "\": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("cannot write \"" + tmp + "\": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Error("cannot flush \"" + tmp + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (gSimulateCrashBeforeRename) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot replace \"" + path + "\": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    web::PersistDataFolder();  // the browser keeps the folder in IndexedDB, not on a disk
#endif
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> ReadFileText(const std::string& path) {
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
    return fs::is_directory(path, ec);
}

}  // namespace engine
