#include "game/core/Challenge.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"

namespace game {

namespace {

struct State {
    bool loaded = false;
    Challenge chosen = Challenge::Standard;
    std::optional<Challenge> pin;
    Challenge inPlay = Challenge::Standard;
};
State& S() {
    static State s;
    return s;
}

Challenge ReadPreference() {
    using engine::Preferences;
    if (!Preferences::HasKey(ChallengeSetting::kKey)) return Challenge::Standard;
    const std::string stored = Preferences::GetString(ChallengeSetting::kKey, "standard");
    if (std::optional<Challenge> c = ParseChallenge(stored)) return *c;
    // A word of another version or a typing slip: said once, played as Standard, and left in
    // the file (a value of another type is named by the store itself, and read as Standard).
    engine::Log::Warning(std::string("settings: \"") + ChallengeSetting::kKey + "\" in " +
                         Preferences::filePath() + " is \"" + stored +
                         "\", not \"gentle\", \"standard\" or \"fierce\"; playing standard");
    return Challenge::Standard;
}

}  // namespace

ChallengeFactors FactorsOf(Challenge c) {
    switch (c) {
        case Challenge::Gentle:
            return {.reload = 1.4f, .damage = 0.7f, .clocks = 1.4f};
        case Challenge::Fierce:
            return {.reload = 0.8f, .damage = 1.25f, .clocks = 0.8f};
        case Challenge::Standard:
            break;
    }
    return {};
}

const char* ChallengeKey(Challenge c) {
    switch (c) {
        case Challenge::Gentle:
            return "gentle";
        case Challenge::Fierce:
            return "fierce";
        case Challenge::Standard:
            break;
    }
    return "standard";
}

const char* ChallengeLabel(Challenge c) {
    switch (c) {
        case Challenge::Gentle:
            return "GENTLE";
        case Challenge::Fierce:
            return "FIERCE";
        case Challenge::Standard:
            break;
    }
    return "STANDARD";
}

std::optional<Challenge> ParseChallenge(std::string_view key) {
    for (Challenge c : {Challenge::Gentle, Challenge::Standard, Challenge::Fierce})
        if (key == ChallengeKey(c)) return c;
    return std::nullopt;
}

Challenge NextChallenge(Challenge c) {
    switch (c) {
        case Challenge::Gentle:
            return Challenge::Standard;
        case Challenge::Standard:
            return Challenge::Fierce;
        case Challenge::Fierce:
            break;
    }
    return Challenge::Gentle;
}

Challenge ChallengeSetting::Get() {
    State& s = S();
    if (s.pin) return *s.pin;
    if (!s.loaded) {
        s.chosen = ReadPreference();
        s.loaded = true;
    }
    return s.chosen;
}

void ChallengeSetting::Set(Challenge c) {
    State& s = S();
    if (s.pin) return;
    s.chosen = c;
    s.loaded = true;
    engine::Preferences::SetString(kKey, ChallengeKey(c));
}

void ChallengeSetting::Pin(Challenge c) {
    S().pin = c;
}

bool ChallengeSetting::pinned() {
    return S().pin.has_value();
}

void ChallengeSetting::Unload() {
    S() = State{};
}

namespace {
constexpr const char* kLossLevelKey = "Challenge.LossLevel";
constexpr const char* kLossesKey = "Challenge.Losses";
}  // namespace

void GentleOffer::Record(int level, bool win) {
    using engine::Preferences;
    int count = 0;
    if (!win) count = Preferences::GetInt(kLossLevelKey, 0) == level ? losses() + 1 : 1;
    Preferences::SetInt(kLossLevelKey, level);
    Preferences::SetInt(kLossesKey, count);
}

int GentleOffer::losses() {
    return std::max(0, engine::Preferences::GetInt(kLossesKey, 0));
}

bool GentleOffer::open() {
    return losses() >= kLosses && ChallengeSetting::Get() != Challenge::Gentle;
}

void GentleOffer::Accept() {
    ChallengeSetting::Set(Challenge::Gentle);
    engine::Preferences::SetInt(kLossesKey, 0);
}

void GentleOffer::Decline() {
    engine::Preferences::SetInt(kLossesKey, 0);
}

void ChallengeSetting::Reload() {
    S().loaded = false;
}

Challenge ChallengeSetting::InPlay() {
    return S().inPlay;
}

void ChallengeSetting::StartMatch() {
    S().inPlay = Get();
}

}  // namespace game
