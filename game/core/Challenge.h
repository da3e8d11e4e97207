#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// How hard the player wants the opponent, on top of whatever preset the level and its replay
// count picked: Standard is the game as tuned; Gentle and Fierce stretch or shorten the
// opponent's reload and ability clocks and scale its arrows' damage.
enum class Challenge : int { Gentle = 0, Standard = 1, Fierce = 2 };

// The multipliers a challenge lays on the opponent. Standard's are exactly 1, so a Standard
// match plays bit for bit as it did before challenges existed.
struct ChallengeFactors {
    float reload = 1.f;  // its time between volleys
    float damage = 1.f;  // what each of its arrows costs the player's castle and figures
    float clocks = 1.f;  // the periods of its ability clocks (armies, explosives, shields, ...)
};

ChallengeFactors FactorsOf(Challenge c);
// Both multipliers at once: a challenge laid over a level's own pace.
ChallengeFactors operator*(const ChallengeFactors& a, const ChallengeFactors& b);
// "gentle", "standard", "fierce": the preference's and the command line's spelling.
const char* ChallengeKey(Challenge c);
// "GENTLE", "STANDARD", "FIERCE": as the screens show it.
const char* ChallengeLabel(Challenge c);
std::optional<Challenge> ParseChallenge(std::string_view key);
// The next one in the order Gentle, Standard, Fierce, back to Gentle.
Challenge NextChallenge(Challenge c);

// The player's choice, kept in prefs.json under "Settings.Challenge". A value there that is not
// one of the three keys is named in a warning and read as Standard; the file keeps it until
// the player chooses again, and the other settings are read as they stand.
class ChallengeSetting {
  public:
    static constexpr const char* kKey = "Settings.Challenge";

    // The choice in force: the pinned one if any, else the preference (read once).
    static Challenge Get();
    // Stores the player's choice in prefs.json. A pinned run keeps its pin and stores nothing.
    static void Set(Challenge c);
    // A run that names its challenge (--challenge) plays it whatever the preference says, and
    // never writes it.
    static void Pin(Challenge c);
    static bool pinned();
    static std::optional<Challenge> pin();
    // Back to the preference (a replay gives the run's own pin back, or none).
    static void Unpin();
    // Forgets the cached preference and the pin (a restart, tests).
    static void Unload();
    // Reads the preference again on next use, the pin kept: after the preferences were
    // replaced whole (a replay puts back the ones its match was played with).
    static void Reload();

    // The challenge the running match plays: taken from Get() when the match starts, so a
    // change in the settings during a match waits for the next one.
    static Challenge InPlay();
    // The running match's factors: its challenge's over the pace of the level it plays.
    static ChallengeFactors InPlayFactors();
    // `levelPace` is the level's own (GlobalSettings::LevelPace), 1 throughout by default.
    static void StartMatch(ChallengeFactors levelPace = {});
};

// A player who loses one level three times in a row is offered Gentle for the next try: on the
// end panel or before the next match, to take or turn down; the challenge never changes by
// itself. The count is kept in prefs.json ("Challenge.LossLevel", "Challenge.Losses"), written
// when the next match is prepared (a quit straight after a loss leaves that loss uncounted).
class GentleOffer {
  public:
    static constexpr int kLosses = 3;
    // Counts a match's result on `level`: a loss adds one (a loss on another level starts the
    // count again), a win clears it.
    static void Record(int level, bool win);
    // Whether the offer stands: kLosses or more in a row, not yet answered, and the challenge
    // not Gentle already.
    static bool open();
    static int losses();
    // Plays Gentle from the next match on (saved) and closes the offer.
    static void Accept();
    // Keeps the challenge; the offer comes again after kLosses more losses in a row.
    static void Decline();
    // Writes a counted result to prefs.json; the next match's preparation calls it, so that
    // the end of a match writes nothing beyond its own saves.
    static void Save();
};

}  // namespace game
