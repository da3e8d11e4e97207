#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace {

bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

}  // namespace

const char* UsageText() {
    return "usage: keepfall [options]\n"
           "       keepfall save show [FILE]\n"
           "  --headless           no window; fixed frame time of 1/60 s\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             seed the random generator (a seed replays a run)\n"
           "  --data-dir DIR       where progress, preferences and the analytics log live\n"
           "  --input-script FILE  timed pointer and key events (headless)\n"
           "  --window WxH         window size (default 540x960)\n"
           "  --fps N              frame cap (default 60)\n"
           "  --screenshot FILE    after --frames N, write the frame as a PNG and quit\n"
           "  --autoplay           a bot plays the player's side\n"
           "  --test-scene         open a small lit scene that shows the renderer at work\n"
           "  --quality low|high   graphics quality (default high): low draws no shadows\n"
           "  --matches N          with --headless --autoplay: matches to play in a row\n"
           "  --skill X            the bot's skill, from 0 (clumsy) to 1 (sharp); default 0.7\n"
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
        } else if (a == "--test-scene") {
            o.testScene = true;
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
        } else if (a == "--skill") {
            float f = 0.f;
            auto r = value(v) ? std::from_chars(v.data(), v.data() + v.size(), f)
                              : std::from_chars_result{nullptr, std::errc::invalid_argument};
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || f < 0.f || f > 1.f)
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
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return R::Fail("--data-dir needs a folder");
        } else if (a == "--input-script") {
            if (!value(o.inputScript)) return R::Fail("--input-script needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return R::Fail("--screenshot needs a file");
        } else if (a == "--help" || a == "-h") {
            o.command = {"help"};
        } else if (a.rfind("--", 0) == 0) {
            return R::Fail("unknown option \"" + a + "\"");
        } else {
            o.command.push_back(a);
        }
    }
    return o;
}
