#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game::framework {

// "save show FILE": the record in FILE as JSON; exit code 0, or 1 with the parse error.
// "save show": both save files of `dataFolder` ("save.data" and "dataSave.dat"); a missing file
// is reported and is not an error, an unreadable one makes the exit code 1.
// Anything else is a usage error (2). `command` starts with "save".
int RunSaveCommand(const std::vector<std::string>& command, const std::string& dataFolder,
                   std::ostream& out, std::ostream& err);

}  // namespace game::framework
