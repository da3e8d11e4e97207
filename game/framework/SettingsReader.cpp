/*
 * Copies fields of a parsed JSON document into typed variables, changing a variable only when its
 * field passes the checks. The Read overloads and ReadLayerMask share one path: Find looks the key
 * up and records it, the overload converts and tests the value, and then it either assigns the
 * output once or hands a message to Problem, which counts and logs it. Finish compares the
 * document with the recorded keys, so it has to run after the last read; earlier it would report
 * fields still waiting to be read.
 */
#include "game/framework/SettingsReader.h"

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Json.h"

namespace game {

using nlohmann::json;

namespace {
std::string TypeOf(const json& j) {
    return j.type_name();
}
std::string Show(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

// Only a reference to the document is kept, so the document must outlive the reader. The file text
// is just the prefix of the messages.
SettingsReader::SettingsReader(const json& doc, std::string file)
    : doc_(doc), file_(std::move(file)) {}

// The key is recorded before anything can fail, so Finish does not report a refused field a second
// time as unknown. The result points into the document; on null the overloads return without a
// message, since a missing field is already logged here.
const json* SettingsReader::Find(const char* key) {
    seen_.insert(key);
    // A document that is no object is passed over without a message or a count; reporting it is
    // left to the caller.
    if (!doc_.is_object()) return nullptr;
    auto it = doc_.find(key);
    if (it == doc_.end()) {
        Problem(key, "is missing", "");
        return nullptr;
    }
    // One level of wrapping is taken off: {"value": 5, "_doc": "..."} yields the 5. An object
    // without "value" is returned whole and left to the overload's own type check.
    if (it->is_object() && it->contains("value")) return &(*it)["value"];
    return &*it;
}

// `what` continues the sentence after the field's name, and an empty `fallback` leaves the
// default's value out: field "speed" is missing; using the default.
void SettingsReader::Problem(const char* key, const std::string& what,
                             const std::string& fallback) {
    ++problems_;
    engine::Log::Warning(
        file_ + ": field \"" + key + "\" " + what +
        (fallback.empty() ? "; using the default" : "; using the default " + fallback));
}

void SettingsReader::Read(const char* key, int& out) {
    Read(key, out, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// The lower bound is -max() because min() of a float is its smallest positive normal value, which
// would refuse zero and negatives.
void SettingsReader::Read(const char* key, float& out) {
    Read(key, out, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

// Both bounds are inclusive. The branches run from a number that gives no int, through a value of
// another type, to an int out of range, so each gets its own message and `*n` is read only when it
// exists.
void SettingsReader::Read(const char* key, int& out, int least, int most) {
    const json* v = Find(key);
    if (!v) return;
    std::optional<int> n = engine::JsonToInt(*v);
    if (!n && v->is_number())
        Problem(key,
                "is " + engine::JsonExcerpt(*v) + ", not a whole number from " +
                    std::to_string(least) + " to " + std::to_string(most),
                std::to_string(out));
    else if (!n)
        Problem(key,
                "should be a whole number, found " + TypeOf(*v) + " " + engine::JsonExcerpt(*v),
                std::to_string(out));
    else if (*n < least || *n > most)
        Problem(key,
                "is " + std::to_string(*n) + ", outside the range " + std::to_string(least) +
                    " to " + std::to_string(most),
                std::to_string(out));
    else
        out = *n;
}

void SettingsReader::Read(const char* key, float& out, float least, float most) {
    const json* v = Find(key);
    if (!v) return;
    std::optional<float> f = engine::JsonToFloat(*v);
    // The type is tested first so that a text or a list is reported by its type; a number that
    // gives no float falls through to the range message.
    if (!v->is_number())
        Problem(key, "should be a number, found " + TypeOf(*v) + " " + engine::JsonExcerpt(*v),
                Show(out));
    else if (!f || *f < least || *f > most)
        Problem(key,
                "is " + engine::JsonExcerpt(*v) + ", outside the range " + Show(least) + " to " +
                    Show(most),
                Show(out));
    else
        out = *f;
}

// Only JSON true and false pass: 0, 1 or the text "true" are refused.
void SettingsReader::Read(const char* key, bool& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Problem(key, "should be true or false, found " + TypeOf(*v), out ? "true" : "false");
}

// The quotes keep an empty default visible in the message; without them Problem would take it for
// no fallback.
void SettingsReader::Read(const char* key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        Problem(key, "should be a text, found " + TypeOf(*v), "\"" + out + "\"");
}

void SettingsReader::Read(const char* key, std::vector<float>& out) {
    Read(key, out, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

void SettingsReader::Read(const char* key, std::vector<float>& out, float least, float most) {
    const json* v = Find(key);
    if (!v) return;
    // Entries are gathered here and moved to `out` at the very end, so a bad last entry cannot
    // leave a half-filled list behind.
    std::vector<float> values;
    if (!v->is_array() || v->empty()) {
        Problem(key, "should be a non-empty list of numbers", "");
        return;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        std::optional<float> f = engine::JsonToFloat((*v)[i]);
        // The first bad entry ends the read: [1, "x", "y"] is reported once, at [1].
        if (!f || *f < least || *f > most) {
            Problem(key,
                    "has " + engine::JsonExcerpt((*v)[i]) + " at [" + std::to_string(i) +
                        "], not a number from " + Show(least) + " to " + Show(most),
                    "");
            return;
        }
        values.push_back(*f);
    }
    out = std::move(values);
}

void SettingsReader::Read(const char* key, engine::Vector3& out) {
    const json* v = Find(key);
    if (!v) return;
    // These stay empty when the shape is wrong, so the one test below covers both a wrong length
    // and a wrong entry.
    std::optional<float> x, y, z;
    if (v->is_array() && v->size() == 3) {
        x = engine::JsonToFloat((*v)[0]);
        y = engine::JsonToFloat((*v)[1]);
        z = engine::JsonToFloat((*v)[2]);
    }
    if (x && y && z)
        out = {*x, *y, *z};
    else
        Problem(key, "should be a list of three numbers [x, y, z]", "");
}

// Keys are handed to Curve in the order they are written. An empty list is refused, and one bad
// key drops the whole curve.
void SettingsReader::Read(const char* key, Curve& out) {
    const json* v = Find(key);
    if (!v) return;
    std::vector<std::pair<float, float>> keys;
    bool ok = v->is_array() && !v->empty();
    if (ok)
        for (const json& k : *v) {
            std::optional<float> t, value;
            if (k.is_array() && k.size() == 2) {
                t = engine::JsonToFloat(k[0]);
                value = engine::JsonToFloat(k[1]);
            }
            if (!t || !value) {
                ok = false;
                break;
            }
            keys.emplace_back(*t, *value);
        }
    if (ok)
        out = Curve(std::move(keys));
    else
        Problem(key, "should be a list of [time, value] keys", "");
}

// Sets one bit for each layer: [0, 3] gives 1 + 8 = 9, and a repeated layer changes nothing. An
// empty list is accepted and gives 0.
void SettingsReader::ReadLayerMask(const char* key, uint32_t& out) {
    const json* v = Find(key);
    if (!v) return;
    uint32_t mask = 0;
    bool ok = v->is_array();
    if (ok)
        for (const json& e : *v) {
            std::optional<int> layer = engine::JsonToInt(e);
            // The range is tested before the shift because shifting a 32-bit value by a negative
            // count or by 32 and more is undefined.
            if (!layer || *layer < 0 || *layer > 31) {
                ok = false;
                break;
            }
            mask |= 1u << *layer;
        }
    if (ok)
        out = mask;
    else
        Problem(key, "should be a list of layer numbers from 0 to 31", "");
}

// Compares the document's top-level keys only. Unknown fields add to the problem count too, but
// bypass Problem because they have no default to mention.
void SettingsReader::Finish() {
    if (!doc_.is_object()) return;
    for (auto it = doc_.begin(); it != doc_.end(); ++it) {
        const std::string& k = it.key();
        if (k.empty() || k[0] == '_' || seen_.count(k)) continue;
        ++problems_;
        engine::Log::Warning(file_ + ": unknown field \"" + k + "\" is ignored");
    }
}

}  // namespace game
