/*
 * Reads screen insets from an environment variable into Screen::safeAreaInset. The parser accepts
 * exactly four numbers with commas between them, and the caller assigns the inset on every path,
 * so an earlier value does not linger.
 */
#include "engine/platform/SafeArea.h"

#include <charconv>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

Result<Rect> ParseSafeAreaInset(const std::string& text) {
    using R = Result<Rect>;
    int v[4] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        // from_chars skips no spaces and reports overflow as an error, so "0, 5,0,0" fails at the
        // second number.
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc() || v[i] < 0 || v[i] > 10000)
            return R::Fail(
                "needs four whole numbers of pixels (0 to 10000): left,bottom,right,top");
        p = next;
        if (i < 3) {
            if (p == end || *p != ',')
                return R::Fail(
                    "needs four whole numbers of pixels (0 to 10000): left,bottom,right,top");
            ++p;
        }
    }
    // Text left over is refused: "0,44,0,20px" stops at the p.
    if (p != end)
        return R::Fail("needs four whole numbers of pixels (0 to 10000): left,bottom,right,top");
    return Rect{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3])};
}

void ApplySafeAreaFromEnvironment() {
    const char* env = std::getenv("KEEPFALL_SAFE_AREA");
    // A variable set to nothing counts as unset and gives no warning.
    if (!env || !*env) {
        Screen::safeAreaInset = {};
        return;
    }
    auto parsed = ParseSafeAreaInset(env);
    if (!parsed) {
        Log::Warning("KEEPFALL_SAFE_AREA=\"" + std::string(env) + "\" " + parsed.error() +
                     "; using the whole screen");
        Screen::safeAreaInset = {};
        return;
    }
    Screen::safeAreaInset = parsed.value();
}

}  // namespace engine
