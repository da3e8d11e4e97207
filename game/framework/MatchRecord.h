#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/platform/Input.h"
#include "engine/random/Random.h"
#include "game/framework/SaveData.h"
#include "game/framework/SaveSystem.h"

namespace game::framework {

// The build the game is: a replay recorded by another build may play differently, so it is
// refused rather than shown diverging.
const std::string& GameVersion();

// One played match as its input: everything the match started from (the random generator, the
// clock, the screen, the save records and preferences) and the events of every frame from the
// scene's load to the result, with the state hash the match ended in. The game steps a match
// on a fixed frame time, so these replay it exactly.
struct MatchRecord {
    struct Clock {
        float time = 0.f, fixedTime = 0.f, unscaledTime = 0.f, timeScale = 1.f;
        int frameCount = 0;
    };
    struct ScreenSize {
        int width = 0, height = 0;
        float insetLeft = 0, insetBottom = 0, insetRight = 0, insetTop = 0;
        bool operator==(const ScreenSize&) const = default;
    };
    // The events applied in frame `frame` (0: the first after the load), and the screen the
    // frame ran on when it changed.
    struct Frame {
        int frame = 0;
        std::optional<ScreenSize> screen;
        std::vector<engine::InputEvent> events;
    };

    std::string version;
    engine::Random::State random;
    Clock clock;
    ScreenSize screen;
    SaveData save;
    std::optional<Data> data;  // none: the match started without a progression record
    std::string prefs = "{}";  // the preferences as JSON text
    int level = 0;
    // The key of the challenge the match was played at ("gentle", "standard", "fierce"), which
    // a run's --challenge may have set apart from the preferences. Empty in a file written
    // before it was kept: read as standard.
    std::string challenge;
    bool win = false;
    int frames = 0;  // frames from the load to the one the result came in
    uint64_t hash = 0;
    std::vector<Frame> input;  // frames with input or a new screen, in order

    // The file's text: a header line, one line a field or frame, a check line last.
    std::string Format() const;
    // The record, or what is wrong with the text (the line and what it holds). A record from
    // another build parses; Check says why it cannot be played.
    static engine::Result<MatchRecord> Parse(const std::string& text);
    static engine::Result<MatchRecord> Load(const std::string& path);
    // Empty when this build can replay the record, else the player's message.
    std::string Check() const;
};

// The last few matches, kept in "replays" in the data folder under names the game makes
// ("match-N.replay", N counting up). Only those names are read or removed.
class KeptMatches {
  public:
    static constexpr int kKept = 5;
    static std::string folder();
    // Writes the record as the newest and removes the oldest beyond kKept; the path written,
    // or empty (logged) when it could not be.
    static std::string Keep(const MatchRecord& record);
    // The kept files, oldest first.
    static std::vector<std::string> List();
};

}  // namespace game::framework
