#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "game/core/MatchSeams.h"

// Test doubles for the match seams. FillEmptySeamsWithRecorders connects every entry of
// `seams` that is still empty to a recorder that appends the entry's name to `calls` and
// returns a value-initialised result; entries already connected are left alone. For a test
// scene that builds only part of a match but starts one (StartGame checks every seam).
template <class Seams>
void FillEmptySeamsWithRecorders(Seams& seams, std::vector<std::string>& calls) {
    seams.ForEach([&calls](const char* name, auto& entry) {
        if (entry) return;
        using Fn = std::decay_t<decltype(entry)>;
        using R = typename Fn::result_type;
        entry = [&calls, name](auto&&...) -> R {
            calls.push_back(name);
            return R();
        };
    });
}
