/*
 * Reads typed settings out of a JSON object into variables that already hold their defaults. Each
 * read looks its key up through Find, checks the type, and either overwrites the output or reports
 * through Problem and leaves the default standing, so a bad file costs single fields and not the
 * whole load. Find also records each key asked for, and Finish uses that record to report leftover
 * fields, so it has to run after the last read.
 */
#include "game/core/SettingsReader.h"

#include <cmath>
#include <sstream>

#include "engine/base/Log.h"

namespace game {

using nlohmann::json;

namespace {
std::string TypeOf(const json& j) {
    return j.type_name();
}
// Stream formatting keeps the message short: 0.5 shows as 0.5, where std::to_string would give
// 0.500000.
std::string Show(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

SettingsReader::SettingsReader(const json& doc, std::string file)
    : doc_(doc), file_(std::move(file)) {}

// The key is recorded before any check, so Finish does not call a field unknown merely because its
// value was bad. A null result tells the caller to keep its default.
const json* SettingsReader::Find(const char* key) {
    seen_.insert(key);
    if (!doc_.is_object()) return nullptr;
    auto it = doc_.find(key);
    if (it == doc_.end()) {
        Problem(key, "is missing", "");
        return nullptr;
    }
    // A field may be wrapped in an object: {"value": 5} reads the same as a plain 5, leaving room
    // for other entries beside the value.
    if (it->is_object() && it->contains("value")) return &(*it)["value"];
    return &*it;
}

void SettingsReader::Problem(const char* key, const std::string& what,
                             const std::string& fallback) {
    ++problems_;
    engine::Log::Warning(
        file_ + ": field \"" + key + "\" " + what +
        (fallback.empty() ? "; using the default" : "; using the default " + fallback));
}

void SettingsReader::Read(const char* key, int& out) {
    const json* v = Find(key);
    if (!v) return;
    // The range is checked in 64 bits before narrowing, so 3000000000 is reported instead of
    // wrapping to a negative int.
    if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN &&
        v->get<int64_t>() <= INT32_MAX) {
        out = v->get<int>();
    } else if (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>() &&
               std::abs(v->get<double>()) < 2e9) {
        // A float without a fraction is accepted: 3.0 reads as 3, while 3.5 is reported. The 2e9
        // bound keeps the cast inside the range of int.
        out = static_cast<int>(v->get<double>());
    } else {
        Problem(key, "should be a whole number, found " + TypeOf(*v) + " " + v->dump(),
                std::to_string(out));
    }
}

void SettingsReader::ReadCount(const char* key, int& out) {
    // Reading into a copy keeps a negative number away from the output. If Read fails, the copy
    // still equals the default.
    int value = out;
    Read(key, value);
    if (value < 0)
        Problem(key, "is a count and cannot be negative, found " + std::to_string(value),
                std::to_string(out));
    else
        out = value;
}

void SettingsReader::Read(const char* key, float& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_number() && std::isfinite(v->get<double>()))
        out = v->get<float>();
    else
        Problem(key, "should be a number, found " + TypeOf(*v) + " " + v->dump(), Show(out));
}

void SettingsReader::Read(const char* key, bool& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Problem(key, "should be true or false, found " + TypeOf(*v), out ? "true" : "false");
}

void SettingsReader::Read(const char* key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        Problem(key, "should be a text, found " + TypeOf(*v), "\"" + out + "\"");
}

void SettingsReader::Read(const char* key, std::vector<float>& out) {
    const json* v = Find(key);
    if (!v) return;
    // Values are gathered aside and moved over only when the whole list is good, so one bad
    // element cannot leave a half-filled result.
    std::vector<float> values;
    bool ok = v->is_array() && !v->empty();
    if (ok)
        for (const json& e : *v) {
            if (!e.is_number() || !std::isfinite(e.get<double>())) {
                ok = false;
                break;
            }
            values.push_back(e.get<float>());
        }
    if (ok)
        out = std::move(values);
    else
        Problem(key, "should be a non-empty list of numbers", "");
}

void SettingsReader::Read(const char* key, engine::Vector3& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
        (*v)[2].is_number())
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    else
        Problem(key, "should be a list of three numbers [x, y, z]", "");
}

void SettingsReader::Read(const char* key, Curve& out) {
    const json* v = Find(key);
    if (!v) return;
    std::vector<std::pair<float, float>> keys;
    bool ok = v->is_array() && !v->empty();
    if (ok)
        for (const json& k : *v) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                ok = false;
                break;
            }
            keys.emplace_back(k[0].get<float>(), k[1].get<float>());
        }
    if (ok)
        out = Curve(std::move(keys));
    else
        Problem(key, "should be a list of [time, value] keys", "");
}

// Turns a list of layer numbers into bits: [0, 3] gives 1 + 8 = 9. Repeated layers change nothing,
// and an empty list is valid and clears the mask.
void SettingsReader::ReadLayerMask(const char* key, uint32_t& out) {
    const json* v = Find(key);
    if (!v) return;
    uint32_t mask = 0;
    bool ok = v->is_array();
    if (ok)
        for (const json& e : *v) {
            if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31) {
                ok = false;
                break;
            }
            mask |= 1u << e.get<int>();
        }
    if (ok)
        out = mask;
    else
        Problem(key, "should be a list of layer numbers from 0 to 31", "");
}

void SettingsReader::Finish() {
    if (!doc_.is_object()) return;
    for (auto it = doc_.begin(); it != doc_.end(); ++it) {
        const std::string& k = it.key();
        // A leading underscore exempts a field from the check, so files can carry notes.
        if (k.empty() || k[0] == '_' || seen_.count(k)) continue;
        ++problems_;
        engine::Log::Warning(file_ + ": unknown field \"" + k + "\" is ignored");
    }
}

}  // namespace game
