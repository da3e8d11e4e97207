#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/platform/Files.h"

namespace {

bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

// A number from 0 to 1, all of `s`. (strtof, not from_chars: the browser build's C++ library
// has no floating-point from_chars.)
bool ParseFraction(const std::string& s, float& out) {
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.') ||
        s.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && out >= 0.f && out <= 1.f;
}

// A file the run reads must be a file; one it writes must not be a folder.
std::string CheckPaths(const Options& o) {
    using engine::PathKind;
    if (!o.inputScript.empty()) {
        PathKind k = engine::KindOf(o.inputScript);
        if (k == PathKind::Missing)
            return "--input-script: \"" + o.inputScript + "\" does not exist";
        if (k != PathKind::File)
            return "--input-script: \"" + o.inputScript + "\" is a folder, not a file";
    }
    if (!o.screenshot.empty() && engine::KindOf(o.screenshot) == PathKind::Folder)
        return "--screenshot: \"" + o.screenshot + "\" is a folder, not a file";
    return "";
}

}  // namespace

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
           "  --matches N          with --headless and --autoplay or --input-script: matches\n"
           "                       to play (or replay) in a row\n"
           "  --skill X            the bot's skill, from 0 (clumsy) to 1 (sharp); default 0.7\n"
           "  --record-input FILE  write the run's pointer and key events as an input script\n"
           "  --print-hash         end a headless run with a line holding its state hash\n"
           "  --profile            at the end, print each engine system's milliseconds per\n"
           "                       frame (median, 95th percentile) on stderr\n"
           "  --no-save            play without writing progress (another game holds the folder)\n"
           "  --help               this text\n";
}

engine::Result<Options> ParseOptions(int argc, char** argv) {
    using R = engine::Result<Options>;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            if (!value(o.audioLog) || o.audioLog.empty())
                return R::Fail("--audio-log needs a file");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, 0, 1'000'000'000, n))
                return R::Fail("--frames needs a whole number of frames");
            o.frames = static_cast<int>(n);
        } else if (a == "--matches") {
            if (!value(v) || !ParseInt(v, 1, 1'000'000, n))
                return R::Fail("--matches needs a number of matches (1 or more)");
            o.matches = static_cast<int>(n);
            o.matchesGiven = true;
        } else if (a == "--skill") {
            float f = 0.f;
            if (!value(v) || !ParseFraction(v, f))
                return R::Fail("--skill needs a number from 0 to 1");
            o.skill = f;
        } else if (a == "--seed") {
            if (!value(v) || !ParseInt(v, 0, (1LL << 62), n))
                return R::Fail("--seed needs a non-negative whole number");
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--fps") {
            if (!value(v) || !ParseInt(v, 1, 1000, n))
                return R::Fail("--fps needs a number from 1 to 1000");
            o.fps = static_cast<int>(n);
        } else if (a == "--window") {
            auto x = v.npos;
            if (!value(v) || (x = v.find('x')) == v.npos)
                return R::Fail("--window needs WIDTHxHEIGHT");
            long long w = 0, h = 0;
            if (!ParseInt(v.substr(0, x), 64, 8192, w) || !ParseInt(v.substr(x + 1), 64, 8192, h))
                return R::Fail("--window needs WIDTHxHEIGHT, each from 64 to 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--quality") {
            std::optional<engine::Quality> q;
            if (!value(v) || !(q = engine::ParseQuality(v)))
                return R::Fail("--quality needs low or high");
            o.quality = *q;
            o.qualityGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return R::Fail("--data-dir needs a folder");
        } else if (a == "--input-script") {
            if (!value(o.inputScript)) return R::Fail("--input-script needs a file");
        } else if (a == "--record-input") {
            if (!value(o.recordInput) || o.recordInput.empty())
                return R::Fail("--record-input needs a file");
        } else if (a == "--print-hash") {
            o.printHash = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return R::Fail("--screenshot needs a file");
        } else if (a == "--no-save") {
            o.noSave = true;
        } else if (a == "--help" || a == "-h") {
            o.command = {"help"};
        } else if (a.rfind("--", 0) == 0) {
            return R::Fail("unknown option \"" + a + "\"");
        } else {
            o.command.push_back(a);
        }
    }
    if (auto bad = CheckPaths(o); !bad.empty()) return R::Fail(bad);
    return o;
}
