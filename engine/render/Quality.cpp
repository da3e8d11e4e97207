/*
 * Turns a comma-separated list of pass names into a RenderPass bit mask, and writes the caller's
 * mask only once the whole list has been accepted.
 */
#include "engine/render/Quality.h"

#include <array>
#include <utility>

namespace engine {

bool ParseRenderPasses(std::string_view list, unsigned* skipped, std::string* error) {
    static constexpr std::array<std::pair<std::string_view, RenderPass>, 6> kNames{{
        {"shadows", kPassShadows},
        {"opaque", kPassOpaque},
        {"sky", kPassSky},
        {"seethrough", kPassSeeThrough},
        {"stretch", kPassStretch},
        {"overlay", kPassOverlay},
    }};
    unsigned mask = 0;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // Without a comma, substr takes all that is left. Spaces are not trimmed, so "shadows,
        // sky" fails on " sky".
        const std::string_view name = list.substr(0, comma);
        // npos has to be tested first: npos + 1 wraps to 0, so the last name would be read again
        // forever.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // Empty names are skipped: "shadows,,sky" gives 1 | 4 = 5.
        if (name.empty()) continue;
        bool known = false;
        for (const auto& [n, pass] : kNames)
            if (n == name) {
                mask |= pass;
                known = true;
            }
        if (!known) {
            *error = "no render pass is called \"" + std::string(name) +
                     "\" (shadows, opaque, sky, seethrough, stretch, overlay)";
            return false;
        }
    }
    *skipped = mask;
    return true;
}

}  // namespace engine
