/*
 * Turns the command line into one Options value, or into a single message naming the first fault
 * met. Arguments are taken left to right, and numbers go through small parsers that accept the
 * whole text or refuse it. When all arguments are read, file paths are checked against the disk
 * and then options against one another, so those checks do not depend on the order of typing. The
 * value being filled is local until the end, so a failure hands nothing half-filled to main, which
 * prints the message with the usage text and exits with 2.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/platform/Files.h"
#include "game/core/Challenge.h"

namespace {

// Both bounds are inclusive. A number outside them has already been stored in `out` when this
// returns false, so callers read `out` only after true.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The pointer test refuses trailing text: "12abc" converts to 12 but stops before the end.
    // Empty text, a leading space, a leading "+" and a number too big for long long fail in
    // from_chars itself.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

// A number from 0 to 1, all of `s`. (strtof, not from_chars: the browser build's C++ library
// has no floating-point from_chars.)
bool ParseFraction(const std::string& s, float& out) {
    // strtof would also take leading spaces, signs, "inf", "nan" and hexadecimal, so the first
    // character and the allowed set shut these out beforehand. A sign can still stand in an
    // exponent: "5e-1" passes as 0.5.
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.') ||
        s.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The set above still lets through text such as "0.5.1" or "."; strtof stops early on these,
    // so `end` falls short of the end of the string.
    return end == s.c_str() + s.size() && out >= 0.f && out <= 1.f;
}

// "castle=3,arrows=2": each named track's level into `o`; a message naming the fault otherwise.
std::string ParseUpgrades(const std::string& s, Options& o) {
    if (s.empty()) return "--upgrades needs castle=C,health=H,arrows=A (any of them)";
    size_t at = 0;
    // `<=` gives a trailing comma one more round: for "castle=3," `at` becomes 9, the size of the
    // text, and the empty item there is refused instead of being overlooked. substr allows a start
    // equal to the size.
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        std::string item =
            s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        // Points at the member to fill, so the range and duplicate checks below serve all three
        // tracks.
        int* field = key == "castle"   ? &o.upgradeCastle
                     : key == "health" ? &o.upgradeHealth
                     : key == "arrows" ? &o.upgradeArrows
                                       : nullptr;
        // With no "=", `key` is the whole item, so a bare "castle" does find a field; the test on
        // `eq` is what refuses it.
        if (!field || eq == std::string::npos)
            return "--upgrades: \"" + item + "\" is not castle=N, health=N or arrows=N";
        long long n = 0;
        // The lower bound of 1 matters beyond the message: 0 in these fields means not given, both
        // for the duplicate test below and for ParseOptions.
        if (!ParseInt(item.substr(eq + 1), 1, 1000, n))
            return "--upgrades: \"" + item + "\" needs a whole number of 1 or more";
        // Since `o` outlives this call, a track repeated in a second --upgrades is caught too,
        // while different tracks from two such options add up.
        if (*field != 0) return "--upgrades: " + key + " is given twice";
        *field = static_cast<int>(n);
        if (comma == std::string::npos) break;
        // In "castle=3,arrows=2" the comma is at 8, so the next item starts at 9 and, with no
        // comma after it, ends the loop.
        at = comma + 1;
    }
    return "";
}

// A file the run reads must be a file; one it writes must not be a folder.
std::string CheckPaths(const Options& o) {
    using engine::PathKind;
    if (!o.inputScript.empty()) {
        PathKind k = engine::KindOf(o.inputScript);
        if (k == PathKind::Missing)
            return "--input-script: \"" + o.inputScript + "\" does not exist";
        if (k == PathKind::Folder)
            return "--input-script: \"" + o.inputScript + "\" is a folder, not a file";
        if (k != PathKind::File)
            return "--input-script: \"" + o.inputScript +
                   "\" is not a regular file (a device or a pipe has no end to read to)";
    }
    if (!o.replay.empty()) {
        PathKind k = engine::KindOf(o.replay);
        if (k == PathKind::Missing) return "--replay: \"" + o.replay + "\" does not exist";
        if (k != PathKind::File) return "--replay: \"" + o.replay + "\" is not a file";
    }
    // A missing path is fine here, as the screenshot is yet to be written. The sound log and the
    // input record are tested elsewhere, by opening them before play starts.
    if (!o.screenshot.empty() && engine::KindOf(o.screenshot) == PathKind::Folder)
        return "--screenshot: \"" + o.screenshot + "\" is a folder, not a file";
    return "";
}

}  // namespace

// The defaults quoted in this text (540x960, 60, 0.7 and so on) are typed by hand; the ones that
// apply are the initializers in Options, so change both together.
const char* UsageText() {
    return "usage: keepfall [options]\n"
           "       keepfall save show [FILE]\n"
           "  --headless           no window; fixed frame time of 1/60 s\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             seed the random generator (a seed replays a run)\n"
           "  --data-dir DIR       where progress, preferences and the analytics log live\n"
           "  --input-script FILE  timed pointer and key events\n"
           "  --window WxH         window size (default 540x960)\n"
           "  --fps N              frame cap (default 60)\n"
           "  --screenshot FILE    after --frames N, write the frame as a PNG and quit\n"
           "  --audio-log FILE     write a line per sound cue played (seconds, cue, gain)\n"
           "  --mute               play no sound, whatever the settings say\n"
           "  --autoplay           a bot plays the player's side\n"
           "  --test-scene         open a small lit scene that shows the renderer at work\n"
           "  --quality low|high   graphics quality (default high): low draws no shadows\n"
           "  --challenge C        gentle, standard or fierce: the opponent's challenge for\n"
           "                       this run, over the saved one (which it leaves alone)\n"
           "  --matches N          with --headless and --autoplay or --input-script: matches\n"
           "                       to play (or replay) in a row\n"
           "  --skill X            the bot's skill, from 0 (clumsy) to 1 (sharp); default 0.7\n"
           "  --shopper S          the bot's shopping between matches: cheapest (default),\n"
           "                       hint (what the shop's hint points at) or castle (the castle\n"
           "                       whenever it can)\n"
           "  --level L            with --headless --autoplay: every match plays level L; the\n"
           "                       data folder's progress is read, never changed\n"
           "  --upgrades U         with --level: upgrade levels to play with instead of the\n"
           "                       data folder's, as castle=C,health=H,arrows=A (any of them)\n"
           "  --record-input FILE  write the run's pointer and key events as an input script\n"
           "  --print-hash         end a headless run with a line holding its state hash\n"
           "  --replay FILE        show a kept match again (the data folder's replays/ holds\n"
           "                       the last five); nothing is saved meanwhile\n"
           "  --profile            at the end, print each engine system's milliseconds per\n"
           "                       frame (median, 95th percentile) on stderr\n"
           "  --no-save            play without writing progress (another game holds the folder)\n"
           "  --debug-keys         the development keys: D/E armies, S/W giants, A/Q archers,\n"
           "                       F/R cannoneers, L the log, keypad 1 a win bonus (a debug\n"
           "                       build has them anyway)\n"
           "  --help               this text\n";
}

engine::Result<Options> ParseOptions(int argc, char** argv) {
    using R = engine::Result<Options>;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop's own `i` forward, so the value is not read again as an option. The next
        // argument is taken even if it starts with a dash: in "--frames --mute" the text "--mute"
        // becomes the value, and ParseInt refuses it.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--profile") {
            o.profile = true;
        } else if (a == "--test-scene") {
            o.testScene = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--audio-log") {
            // An empty name means no log in Options, so giving one is refused rather than silently
            // turning the log off.
            if (!value(o.audioLog) || o.audioLog.empty())
                return R::Fail("--audio-log needs a file");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            // 0 is a real limit, while the default of -1 means no limit and cannot be typed. The
            // upper bound keeps the cast to int exact.
            if (!value(v) || !ParseInt(v, 0, 1'000'000'000, n))
                return R::Fail("--frames needs a whole number of frames");
            o.frames = static_cast<int>(n);
        } else if (a == "--matches") {
            if (!value(v) || !ParseInt(v, 1, 1'000'000, n))
                return R::Fail("--matches needs a number of matches (1 or more)");
            o.matches = static_cast<int>(n);
            // Tells "--matches 1" from the default of 1: a headless run with an input script
            // replays by matches only when the option was given.
            o.matchesGiven = true;
        } else if (a == "--skill") {
            float f = 0.f;
            if (!value(v) || !ParseFraction(v, f))
                return R::Fail("--skill needs a number from 0 to 1");
            o.skill = f;
        } else if (a == "--shopper") {
            // The position in this list is the number stored, so the order must stay in step with
            // the meanings listed at Options::shopper.
            const char* names[] = {"cheapest", "hint", "castle"};
            // -1 stands for no match, so a missing value and an unknown name end in the same
            // failure.
            o.shopper = -1;
            if (value(v))
                for (int k = 0; k < 3; ++k)
                    if (v == names[k]) o.shopper = k;
            if (o.shopper < 0) return R::Fail("--shopper needs cheapest, hint or castle");
        } else if (a == "--level") {
            if (!value(v) || !ParseInt(v, 1, 1'000'000, n))
                return R::Fail("--level needs a level number (1 or more)");
            o.level = static_cast<int>(n);
        } else if (a == "--upgrades") {
            if (!value(v)) return R::Fail("--upgrades needs castle=C,health=H,arrows=A");
            if (auto bad = ParseUpgrades(v, o); !bad.empty()) return R::Fail(bad);
        } else if (a == "--seed") {
            if (!value(v) || !ParseInt(v, 0, (1LL << 62), n))
                return R::Fail("--seed needs a non-negative whole number");
            o.seed = static_cast<uint64_t>(n);
            // Keeps "--seed 0" apart from no seed at all, where a headless run uses 1 and a
            // windowed one takes the clock.
            o.seedGiven = true;
        } else if (a == "--fps") {
            if (!value(v) || !ParseInt(v, 1, 1000, n))
                return R::Fail("--fps needs a number from 1 to 1000");
            o.fps = static_cast<int>(n);
        } else if (a == "--window") {
            auto x = v.npos;
            // `value` has to run first, as the search reads what it stored. "800x600" splits at 3;
            // in "800x600x2" the second part is "600x2", which ParseInt refuses.
            if (!value(v) || (x = v.find('x')) == v.npos)
                return R::Fail("--window needs WIDTHxHEIGHT");
            long long w = 0, h = 0;
            if (!ParseInt(v.substr(0, x), 64, 8192, w) || !ParseInt(v.substr(x + 1), 64, 8192, h))
                return R::Fail("--window needs WIDTHxHEIGHT, each from 64 to 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // A replay opens the window at the recorded screen size unless this is set.
            o.windowGiven = true;
        } else if (a == "--quality") {
            std::optional<engine::Quality> q;
            if (!value(v) || !(q = engine::ParseQuality(v)))
                return R::Fail("--quality needs low or high");
            o.quality = *q;
            o.qualityGiven = true;
        } else if (a == "--challenge") {
            if (!value(v) || !game::ParseChallenge(v))
                return R::Fail("--challenge needs gentle, standard or fierce");
            // Only the text is kept; main parses it again to pin the challenge for the run.
            o.challenge = v;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return R::Fail("--data-dir needs a folder");
        } else if (a == "--input-script") {
            if (!value(o.inputScript)) return R::Fail("--input-script needs a file");
        } else if (a == "--record-input") {
            if (!value(o.recordInput) || o.recordInput.empty())
                return R::Fail("--record-input needs a file");
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return R::Fail("--replay needs a file");
        } else if (a == "--print-hash") {
            o.printHash = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return R::Fail("--screenshot needs a file");
        } else if (a == "--no-save") {
            o.noSave = true;
        } else if (a == "--debug-keys") {
            o.debugKeys = true;
        } else if (a == "--help" || a == "-h") {
            // Assigning drops any words gathered so far, so "save show --help" prints the help.
            // Words that follow land behind "help" and do not change that.
            o.command = {"help"};
        } else if (a.rfind("-", 0) == 0 && a.size() > 1) {
            // Options are long ones; "-x" is a mistyped option, not a command.
            return R::Fail("unknown option \"" + a + "\"");
        } else {
            // Words keep their order, so the subcommand is first and its arguments follow. A lone
            // "-" also counts as a word.
            o.command.push_back(a);
        }
    }
    if (auto bad = CheckPaths(o); !bad.empty()) return R::Fail(bad);
    const bool upgradesGiven = o.upgradeCastle || o.upgradeHealth || o.upgradeArrows;
    // Together with the --replay check below, this also rules out --level with --replay, since a
    // level run must be headless and a replay must not be.
    if (o.level > 0 && !(o.headless && o.autoplay))
        return R::Fail("--level plays the bot's matches: give it with --headless --autoplay");
    if (upgradesGiven && o.level == 0)
        return R::Fail(
            "--upgrades goes with --level (a run that plays on from the saved "
            "progress uses the saved upgrades)");
    if (o.level > 0 && !o.recordInput.empty())
        return R::Fail("--level and --record-input: a level run is not recorded");
    if (!o.replay.empty() && (o.headless || o.autoplay || !o.inputScript.empty() ||
                              !o.recordInput.empty() || o.testScene))
        return R::Fail(
            "--replay shows a kept match in the window: leave out --headless, --autoplay, "
            "--input-script, --record-input and --test-scene");
    // Testing matchesGiven rather than the count lets a plain --headless run through with its
    // default of 1.
    if (o.matchesGiven && o.headless && !o.autoplay && o.inputScript.empty())
        return R::Fail("--matches needs something to play them: give --autoplay or --input-script");
    return o;
}
