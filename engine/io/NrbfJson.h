#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/NrbfRecord.h"

namespace engine::nrbf {

// {"class": ..., "library": ..., "members": [{"name": ..., "type": "Int32", "value": 3}, ...]}.
// Numbers stay numbers; a Decimal and a Char are strings, a non-finite Double or Single is the
// string "NaN", "Infinity" or "-Infinity", a TimeSpan is its ticks, a DateTime is
// {"ticks": ..., "kind": "Utc"}. A system class has the library "".
nlohmann::json ToJson(const ClassRecord& record);

// ToJson as text; bytes that are not UTF-8 (possible only in a record built in code, never in
// one Read returned) are replaced rather than thrown on.
std::string ToJsonText(const ClassRecord& record, int indent = 2);

}  // namespace engine::nrbf
