/*
 * Resolves which challenge applies and what it multiplies, and counts losses in a row for the
 * Gentle offer. A choice comes from the pin, else from a cached preference; StartMatch copies it
 * with the level's pace, and the running match reads only that copy. The loss count is a second
 * cached state, loaded on first use and written by Save only when changed. Unload and Reload drop
 * both caches, so the next call reads the preferences again.
 */
#include "game/core/Challenge.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"

namespace game {

// Declared ahead because Unload calls it before the Offer type it resets has been defined.
void ForgetOffer();

namespace {

struct State {
    bool loaded = false;
    Challenge chosen = Challenge::Standard;
    std::optional<Challenge> pin;
    Challenge inPlay = Challenge::Standard;
    ChallengeFactors levelPace;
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

ChallengeFactors operator*(const ChallengeFactors& a, const ChallengeFactors& b) {
    return {.reload = a.reload * b.reload,
            .damage = a.damage * b.damage,
            .clocks = a.clocks * b.clocks};
}

ChallengeFactors FactorsOf(Challenge c) {
    switch (c) {
        case Challenge::Gentle:
            return {.reload = 1.4f, .damage = 0.7f, .clocks = 1.4f};
        case Challenge::Fierce:
            return {.reload = 0.8f, .damage = 1.25f, .clocks = 0.8f};
        case Challenge::Standard:
            break;
    }
    // Standard, and a value outside the enum, gets the default factors of 1, which change nothing.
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

// Compares against ChallengeKey, so each spelling lives in one place. The match is exact: "Gentle"
// with a capital gives nullopt.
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
        // Set even after a fallback to Standard, so a bad stored word is warned about once per
        // load, not on every call.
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

std::optional<Challenge> ChallengeSetting::pin() {
    return S().pin;
}

void ChallengeSetting::Unpin() {
    S().pin.reset();
}

void ChallengeSetting::Unload() {
    // Also resets the running match's challenge and pace to Standard and 1, and drops a counted
    // result not yet saved.
    S() = State{};
    ForgetOffer();
}

namespace {
constexpr const char* kLossLevelKey = "Challenge.LossLevel";
constexpr const char* kLossesKey = "Challenge.Losses";

// The count in memory: a result is counted at once and written with the next preparation's
// preferences (GentleOffer::Save), not in the middle of the match end's own saves.
struct Offer {
    bool loaded = false, dirty = false;
    int level = 0, losses = 0;
};
Offer& Held() {
    static Offer o;
    return o;
}
Offer& O() {
    Offer& o = Held();
    if (!o.loaded) {
        o.level = engine::Preferences::GetInt(kLossLevelKey, 0);
        // A negative stored count is read as 0, so it cannot delay the offer.
        o.losses = std::max(0, engine::Preferences::GetInt(kLossesKey, 0));
        o.loaded = true;
    }
    return o;
}
}  // namespace

void ForgetOffer() {
    Held() = Offer{};
}

void GentleOffer::Record(int level, bool win) {
    Offer& o = O();
    // Two losses on level 4 give 2, a loss on level 5 then gives 1, and a win gives 0. The old
    // level must be compared before the next line overwrites it.
    o.losses = win ? 0 : (o.level == level ? o.losses + 1 : 1);
    o.level = level;
    o.dirty = true;
}

int GentleOffer::losses() {
    return O().losses;
}

bool GentleOffer::open() {
    return losses() >= kLosses && ChallengeSetting::Get() != Challenge::Gentle;
}

void GentleOffer::Accept() {
    ChallengeSetting::Set(Challenge::Gentle);
    // Clearing the count closes the offer even in a pinned run, where Set changes nothing.
    O().losses = 0;
    O().dirty = true;
    Save();
}

void GentleOffer::Decline() {
    O().losses = 0;
    O().dirty = true;
    Save();
}

void GentleOffer::Save() {
    Offer& o = O();
    if (!o.dirty) return;
    o.dirty = false;
    engine::Preferences::SetInt(kLossLevelKey, o.level);
    engine::Preferences::SetInt(kLossesKey, o.losses);
}

void ChallengeSetting::Reload() {
    // Only the cached choice is dropped; the pin and the running match's challenge and pace stay.
    S().loaded = false;
    ForgetOffer();
}

Challenge ChallengeSetting::InPlay() {
    return S().inPlay;
}

ChallengeFactors ChallengeSetting::InPlayFactors() {
    // Gentle's reload of 1.4 over a level pace of 1.5 gives 2.1.
    return FactorsOf(S().inPlay) * S().levelPace;
}

void ChallengeSetting::StartMatch(ChallengeFactors levelPace) {
    S().inPlay = Get();
    S().levelPace = levelPace;
}

}  // namespace game
