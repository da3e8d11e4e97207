/*
 * Turns a recorded match into line-based text and back, and keeps the newest such files in a
 * replays folder. Format writes the header fields, then the input frame by frame, then a checksum
 * line; Parse verifies that checksum before it reads the fields strictly, and returns a failure
 * with its reason. Load adds file reading to Parse, while Check compares the game version
 * separately. Format and Parse share the header, event codes and number forms, so a change to one
 * side needs the same change to the other.
 */
#include "game/framework/MatchRecord.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

#ifndef KEEPFALL_BUILD_ID
#define KEEPFALL_BUILD_ID "unknown"
#endif

namespace game::framework {

// Must be one word: Format writes it unquoted and Parse reads a single word, so a space in it
// would make the version line fail.
const std::string& GameVersion() {
    static const std::string v = KEEPFALL_BUILD_ID;
    return v;
}

namespace {

constexpr const char* kHeader = "keepfall-match 1";
using Kind = engine::InputEvent::Kind;

// Format and Parse both go through this table, so a new kind needs a row with a code of its own,
// and changing a code makes replays already kept unreadable.
const std::pair<Kind, const char*> kKinds[] = {
    {Kind::PointerDown, "pd"},  {Kind::PointerMove, "pm"}, {Kind::PointerUp, "pu"},
    {Kind::FingerDown, "fd"},   {Kind::FingerMove, "fm"},  {Kind::FingerUp, "fu"},
    {Kind::KeyDown, "kd"},      {Kind::KeyUp, "ku"},       {Kind::PointerCancel, "pc"},
    {Kind::FingerCancel, "fc"},
};

uint64_t Fnv1a(const std::string& s, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i) {
        // Without the cast, a byte above 127 could be sign-extended where char is signed and flip
        // the upper bits too, giving a different sum on another platform.
        h ^= static_cast<unsigned char>(s[i]);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Nine significant digits bring a float back exactly.
std::string F(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
std::string X(uint64_t v) {
    char b[20];
    // Zero-padded to a fixed 16 digits, the most that Words::Hex accepts: 255 becomes
    // 00000000000000ff.
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

// The order left, bottom, right, top is the one ReadScreen expects.
std::string ScreenText(const MatchRecord::ScreenSize& s) {
    return std::to_string(s.width) + " " + std::to_string(s.height) + " " + F(s.insetLeft) + " " +
           F(s.insetBottom) + " " + F(s.insetRight) + " " + F(s.insetTop);
}

// Reads the words of one line, remembering the first fault.
struct Words {
    std::istringstream in;
    // Once set it stays set, so a caller can read several words in a row and test once with Done.
    bool bad = false;
    explicit Words(const std::string& line) : in(line) {}
    std::string Word() {
        std::string w;
        if (!(in >> w)) bad = true;
        return w;
    }
    long long Int(long long lo, long long hi) {
        std::string w = Word();
        char* end = nullptr;
        long long v = std::strtoll(w.c_str(), &end, 10);
        // A tail as in "12x" leaves *end non-zero. A number too large for long long is clamped by
        // strtoll and then fails the narrower ranges used here.
        if (w.empty() || *end || v < lo || v > hi) bad = true;
        return v;
    }
    uint64_t Hex() {
        std::string w = Word();
        char* end = nullptr;
        uint64_t v = std::strtoull(w.c_str(), &end, 16);
        // More than 16 digits would not fit in 64 bits.
        if (w.empty() || w.size() > 16 || *end) bad = true;
        return v;
    }
    float Float() {
        std::string w = Word();
        char* end = nullptr;
        float v = std::strtof(w.c_str(), &end);
        // strtof accepts "inf" and "nan", so those are refused here.
        if (w.empty() || *end || !std::isfinite(v)) bad = true;
        return v;
    }
    bool Done() {
        std::string rest;
        // Also refuses extra words at the end of the line. It consumes a word to find out, so it
        // must be the last call on a line.
        return !bad && !(in >> rest);
    }
};

MatchRecord::ScreenSize ReadScreen(Words& w) {
    MatchRecord::ScreenSize s;
    s.width = static_cast<int>(w.Int(1, 100000));
    s.height = static_cast<int>(w.Int(1, 100000));
    s.insetLeft = w.Float();
    s.insetBottom = w.Float();
    s.insetRight = w.Float();
    s.insetTop = w.Float();
    return s;
}

}  // namespace

std::string MatchRecord::Format() const {
    std::ostringstream o;
    o << kHeader << "\n";
    o << "version " << version << "\n";
    o << "random " << X(random.seed) << " " << X(random.s0) << " " << X(random.s1) << "\n";
    o << "clock " << F(clock.time) << " " << F(clock.fixedTime) << " " << F(clock.unscaledTime)
      << " " << F(clock.timeScale) << " " << clock.frameCount << "\n";
    o << "screen " << ScreenText(screen) << "\n";
    o << "save " << save.level << " " << save.coins << " " << save.firstTutorialShowed << " "
      << save.secondTutorialShowed << "\n";
    if (data)
        o << "data " << data->castleLevel << " " << data->healthLevel << " " << data->arrowsLevel
          << " " << data->castleUpgradePrice << " " << data->healthUpgradePrice << " "
          << data->arrowsUpgradePrice << " " << data->coins << "\n";
    else
        o << "data none\n";
    // Written raw, so the preferences must be a single line; Parse takes everything up to the
    // line's end.
    o << "prefs " << prefs << "\n";
    o << "level " << level << "\n";
    if (!challenge.empty()) o << "challenge " << challenge << "\n";
    o << "result " << (win ? "win" : "loss") << "\n";
    o << "frames " << frames << "\n";
    o << "hash " << X(hash) << "\n";
    for (const Frame& f : input) {
        // Within a frame the screen line comes before the events; their order relative to each
        // other is not recorded.
        if (f.screen) o << "s " << f.frame << " " << ScreenText(*f.screen) << "\n";
        for (const engine::InputEvent& e : f.events) {
            const char* kind = "pm";
            for (const auto& [k, name] : kKinds)
                if (k == e.kind) kind = name;
            o << "e " << f.frame << " " << kind << " " << F(e.position.x) << " " << F(e.position.y)
              << " " << e.button << " " << e.fingerId << " " << static_cast<int>(e.key) << "\n";
        }
    }
    std::string text = o.str();
    // The sum covers everything before the check line, including the newline that ends the last
    // line.
    return text + "check " + X(Fnv1a(text, text.size())) + "\n";
}

engine::Result<MatchRecord> MatchRecord::Parse(const std::string& text) {
    using R = engine::Result<MatchRecord>;
    if (text.rfind(std::string(kHeader) + "\n", 0) != 0)
        return R::Fail("it is not a match replay (it does not start with \"" +
                       std::string(kHeader) + "\")");
    // The check line closes the file: anything cut off or changed shows there first.
    const size_t checkAt = text.rfind("\ncheck ");
    if (checkAt == std::string::npos)
        return R::Fail("it is damaged: it has no check line (cut short?)");
    {
        Words w(text.substr(checkAt + 1));
        w.Word();
        uint64_t sum = w.Hex();
        if (!w.Done() || text.back() != '\n')
            return R::Fail("it is damaged: its check line is not a checksum");
        // checkAt is the newline before "check", so checkAt + 1 bytes include it, just as in
        // Format: with that newline at index 199, 200 bytes are summed.
        if (sum != Fnv1a(text, checkAt + 1))
            return R::Fail("it is damaged: its contents do not match their checksum");
    }
    MatchRecord r;
    std::istringstream in(text.substr(0, checkAt + 1));
    std::string line;
    std::getline(in, line);  // the header
    int lineNo = 1;
    std::string seen;  // the fields read, as " name"
    auto fail = [&](const std::string& why) {
        return R::Fail("line " + std::to_string(lineNo) + ": " + why + " (\"" + line.substr(0, 60) +
                       "\")");
    };
    // Below the first valid frame, so that frame 0 is accepted.
    int lastFrame = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        Words w(line);
        const std::string key = w.Word();
        if (key == "e" || key == "s") {
            // Format writes hash as the last header field, so having seen it marks the end of the
            // header; the frame check below relies on the frames field read before it.
            if (seen.find(" hash") == std::string::npos)
                return fail("input before the header fields are complete");
            const int frame = static_cast<int>(w.Int(0, r.frames));
            if (w.bad || frame < lastFrame) return fail("a frame out of order or range");
            // Lines of the same frame are gathered into one entry. Frames may repeat but not go
            // back, so comparing with the last entry is enough.
            if (r.input.empty() || r.input.back().frame != frame) {
                MatchRecord::Frame f;
                f.frame = frame;
                r.input.push_back(std::move(f));
            }
            lastFrame = frame;
            Frame& f = r.input.back();
            if (key == "s") {
                f.screen = ReadScreen(w);
            } else {
                engine::InputEvent e;
                const std::string kind = w.Word();
                bool known = false;
                for (const auto& [k, name] : kKinds)
                    if (kind == name) {
                        e.kind = k;
                        known = true;
                    }
                if (!known) return fail("an unknown event \"" + kind + "\"");
                e.position.x = w.Float();
                e.position.y = w.Float();
                e.button = static_cast<int>(w.Int(0, 15));
                e.fingerId = static_cast<int>(w.Int(-1000000, 1000000));
                e.key = static_cast<engine::KeyCode>(w.Int(0, 1000));
                f.events.push_back(e);
            }
            if (!w.Done())
                return fail("an event that is not frame, kind, x, y, button, finger, key");
            continue;
        }
        // The spaces around each stored name make this a match of whole names, not of parts.
        if (seen.find(" " + key + " ") != std::string::npos || key.empty())
            return fail(key.empty() ? "an empty line" : "\"" + key + "\" a second time");
        if (key == "version") {
            r.version = w.Word();
        } else if (key == "random") {
            r.random.seed = w.Hex();
            r.random.s0 = w.Hex();
            r.random.s1 = w.Hex();
        } else if (key == "clock") {
            r.clock.time = w.Float();
            r.clock.fixedTime = w.Float();
            r.clock.unscaledTime = w.Float();
            r.clock.timeScale = w.Float();
            r.clock.frameCount = static_cast<int>(w.Int(0, INT32_MAX));
        } else if (key == "screen") {
            r.screen = ReadScreen(w);
        } else if (key == "save") {
            r.save.level = static_cast<int32_t>(w.Int(0, INT32_MAX));
            r.save.coins = static_cast<int32_t>(w.Int(INT32_MIN, INT32_MAX));
            r.save.firstTutorialShowed = w.Int(0, 1) != 0;
            r.save.secondTutorialShowed = w.Int(0, 1) != 0;
        } else if (key == "data") {
            // The position is kept because the first word is either "none" or already the first of
            // seven numbers; in the second case the stream goes back and reads it again as a
            // number. With "none", r.data stays unset.
            std::streampos at = w.in.tellg();
            std::string first;
            w.in >> first;
            if (first != "none") {
                w.in.clear();
                w.in.seekg(at);
                Data d;
                for (int32_t* v :
                     {&d.castleLevel, &d.healthLevel, &d.arrowsLevel, &d.castleUpgradePrice,
                      &d.healthUpgradePrice, &d.arrowsUpgradePrice, &d.coins})
                    *v = static_cast<int32_t>(w.Int(INT32_MIN, INT32_MAX));
                r.data = d;
            }
        } else if (key == "prefs") {
            std::string rest;
            std::getline(w.in, rest);
            // Drops the one space after the key; the rest, inner spaces included, is kept as
            // written.
            r.prefs = rest.empty() ? "" : rest.substr(1);
            if (r.prefs.empty() || r.prefs.front() != '{')
                return fail("preferences that are not an object");
        } else if (key == "level") {
            r.level = static_cast<int>(w.Int(0, INT32_MAX));
        } else if (key == "challenge") {
            r.challenge = w.Word();
            // Which words name a challenge is the game's to say (a replay refuses another);
            // here only that it is one plain word.
            if (r.challenge.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                return fail("a challenge that is not a word");
        } else if (key == "result") {
            const std::string v = w.Word();
            if (v != "win" && v != "loss") return fail("a result that is not win or loss");
            r.win = v == "win";
        } else if (key == "frames") {
            r.frames = static_cast<int>(w.Int(1, INT32_MAX));
        } else if (key == "hash") {
            r.hash = w.Hex();
        } else {
            return fail("an unknown field \"" + key + "\"");
        }
        if (!w.Done()) return fail("a field \"" + key + "\" that is not of its form");
        // Recorded only after the line has passed, with a space on both sides for the searches
        // above and below.
        seen += " " + key + " ";
    }
    // challenge is not in the list, since Format leaves its line out when it is empty.
    for (const char* need : {"version", "random", "clock", "screen", "save", "data", "prefs",
                             "level", "result", "frames", "hash"})
        if (seen.find(" " + std::string(need) + " ") == std::string::npos)
            return R::Fail("it has no \"" + std::string(need) + "\" line");
    return r;
}

engine::Result<MatchRecord> MatchRecord::Load(const std::string& path) {
    auto text = engine::ReadFileText(path);
    if (!text) return engine::Result<MatchRecord>::Fail("cannot read \"" + path + "\"");
    auto parsed = Parse(*text);
    if (!parsed) return engine::Result<MatchRecord>::Fail("\"" + path + "\": " + parsed.error());
    return parsed;
}

// Empty means the replay can be shown; otherwise the text is the reason. Parse does not test the
// version, so a record from another build can still be read.
std::string MatchRecord::Check() const {
    if (version != GameVersion())
        return "recorded by another version of the game (" + version + "; this is " +
               GameVersion() + "): it would not play the same, so it is not shown";
    return "";
}

std::string KeptMatches::folder() {
    return engine::DataFolder::path() + "/replays";
}

namespace {
// N of "match-N.replay", or -1 for any other name.
long long KeptNumber(const std::string& name) {
    const std::string head = "match-", tail = ".replay";
    // The two fixed parts take 13 characters, so a name must be longer to hold a digit:
    // "match-12.replay" gives 12, "match-.replay" gives -1.
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // At most 15 digits keeps the value well inside long long, so stoll cannot throw for range.
    if (digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(digits);
}

std::vector<std::pair<long long, std::string>> KeptFiles() {
    std::vector<std::pair<long long, std::string>> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(KeptMatches::folder(), ec)) {
        if (!entry.is_regular_file(ec)) continue;
        long long n = KeptNumber(entry.path().filename().string());
        if (n >= 0) out.emplace_back(n, entry.path().string());
    }
    // Sorts by number, oldest first, so 10 comes after 9; sorting by name would put it before.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> KeptMatches::List() {
    std::vector<std::string> out;
    for (auto& [n, path] : KeptFiles())
        out.push_back(path);
    return out;
}

// Returns the new file's path, or an empty string when saving is off or the write fails.
std::string KeptMatches::Keep(const MatchRecord& record) {
    if (!engine::DataFolder::savingEnabled()) return "";
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    auto files = KeptFiles();
    // One above the highest number present, so gaps left by removed files are not refilled and the
    // newest stays last.
    const long long next = files.empty() ? 1 : files.back().first + 1;
    const std::string path = folder() + "/match-" + std::to_string(next) + ".replay";
    // The new file is written before old ones are removed, so a failed write costs no earlier
    // replay.
    if (!engine::WriteFileAtomic(path, record.Format())) {
        engine::Log::Warning("the match's replay could not be kept in \"" + folder() + "\"");
        return "";
    }
    files.emplace_back(next, path);
    // Removes from the oldest end: with 5 files and a kKept of 3, i takes 0 and 1. Adding on the
    // left avoids an unsigned wrap when there are fewer files than kKept.
    for (size_t i = 0; i + kKept < files.size(); ++i)
        if (!engine::RemoveDurably(files[i].second))
            engine::Log::Warning("could not remove the old replay \"" + files[i].second + "\"");
    return path;
}

}  // namespace game::framework
