/*
 * Carries out the save show command by printing record files as JSON to `out` and problems to
 * `err`, with Show's per-file result folded into the exit code.
 */
#include "game/framework/SaveShow.h"

#include "engine/io/NrbfJson.h"
#include "game/framework/RecordFile.h"

namespace game::framework {

namespace {

// 0 shown, 1 unreadable, 2 missing.
int Show(const std::string& path, std::ostream& out, std::ostream& err) {
    auto read = ReadRecordFile(path);
    if (!read) {
        err << "keepfall: \"" << path << "\" cannot be read: " << read.error() << "\n";
        return 1;
    }
    if (!read.value()) {
        err << "keepfall: \"" << path << "\": no such file\n";
        return 2;
    }
    out << engine::nrbf::ToJsonText(*read.value()) << "\n";
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& command, const std::string& dataFolder,
                   std::ostream& out, std::ostream& err) {
    if (command.size() < 2 || command[1] != "show" || command.size() > 3) {
        err << "keepfall: usage: keepfall save show [FILE]\n";
        return 2;
    }
    // A file named by the user must exist, so Show's 2 (missing) becomes 1 here; that keeps 2 for
    // usage errors.
    if (command.size() == 3) return Show(command[2], out, err) == 0 ? 0 : 1;
    int code = 0;
    for (const char* name : {"/save.data", "/dataSave.dat"}) {
        std::string path = dataFolder + name;
        out << "# " << path << "\n";
        // Only unreadable counts: with the first file missing (2) and the second shown (0), the
        // code stays 0.
        if (Show(path, out, err) == 1) code = 1;
    }
    return code;
}

}  // namespace game::framework
