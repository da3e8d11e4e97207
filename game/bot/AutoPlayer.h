#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/random/RandomStream.h"
#include "game/bot/MatchView.h"
#include "game/bot/NamedObjects.h"
#include "game/core/MatchStats.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class CastleBlock;
class GameManager;

// What one match played by the bot came to.
struct MatchReport {
    int match = 0;  // 1 for the first match of the run
    int level = 0;  // the level that was played
    bool win = false;
    bool timedOut = false;  // the match went past the time limit without an end
    float seconds = 0.f;    // simulated seconds from the start press to the end
    int shots = 0;          // the player's volleys that loosed at least one arrow
    int arrowsLoosed = 0;   // the arrows those volleys loosed
    int playerBricksFallen = 0;
    int enemyBricksFallen = 0;
    float playerHealth = 0.f;  // what was left of each castle at the end
    float enemyHealth = 0.f;
    int coins = 0;                // the balance after the payout
    int coinsEarned = 0;          // the balance change over the match
    int coinsSpent = 0;           // spent in the shop before the match
    int levelCoins = 0;           // the match controller's kill and win coins of the match
    int levelCoinsBeforeEnd = 0;  // the kill coins earned while the match ran
    int maxLevelCoin = 0;         // the castles' figure a lost match pays a third of
    int castleLevel = 0;          // the player's upgrade levels the match was played with
    int healthLevel = 0;
    int arrowsLevel = 0;
    uint64_t stateHash = 0;         // MatchStateHash when the match was reported
    MatchStats used;                // abilities used and units lost, per side
    SideStats presses;              // presses on usable ability buttons (the bot's choices)
    bool tutorial = false;          // the match was the tutorial level's
    bool tutorialFinished = false;  // its last step (the army) had been done by the end
};

// Plays the player's side the way a finger would, through engine::Input only: taps the play
// control of the before-game screen, presses on the field, drags until the aim point sits on
// a target it picked from what the screen shows, lifts, waits for the reload, taps the ability
// cards of its hand between shots, and taps the next control of the end panel. How well it
// does each of these follows `skill` (SkillModel). Survives scene loads, so one bot plays a run
// of matches.
class AutoPlayer : public engine::Component {
  public:
    // 0: slow, imprecise thumb new to the game; 1: quick, exact and knowing.
    float skill = 0.7f;
    // Names of the buttons it taps, in order of preference.
    std::vector<std::string> startButtons{"Play"};
    std::vector<std::string> nextButtons{"Next", "Retry"};
    std::vector<std::string> tutorialButtons{"Tutorial Button"};  // a step's own button
    // Buys the upgrades it can afford on the before-game screen.
    bool shops = true;
    // What it buys first: the cheapest upgrade (saving for health and arrows when trying a
    // lost level again), what the shop's hint points at (and that track from then on), or the
    // castle whenever it can (what many players do first). Each buys the cheapest otherwise.
    enum class Shopper { Cheapest, Hint, Castle };
    Shopper shopper = Shopper::Cheapest;
    // Spends energy on the ability cards between shots.
    bool usesAbilities = true;
    // A match that has run this long (simulated seconds) is reported as timed out.
    float matchTimeLimit = 900.f;
    // Off: the bot only watches and reports the matches that someone else (a replayed input
    // script) plays, at the same moments it would report its own.
    bool drives = true;
    // Off: it taps through the screens but plays no part of a match (no shot, no card).
    bool shoots = true;
    // The bot's own choices; apart from the game's Random so that a replay without the bot
    // draws the same game sequence.
    engine::RandomStream random;

    std::function<void(const MatchReport&)> onMatchEnd;
    const std::vector<MatchReport>& reports() const { return reports_; }
    int matchesEnded() const { return static_cast<int>(reports_.size()); }

  protected:
    void Update() override;

  private:
    enum class Phase { Menu, Ready, Aiming, Reloading, Ended };

    engine::ui::RectTransform* TappableControl(const std::vector<std::string>& names);
    bool TapButton(const std::vector<std::string>& names);
    bool ButtonShown(const std::vector<std::string>& names);
    bool Shop();
    void ChooseTarget();
    bool ChooseFieldTarget();
    bool ChooseCastleTarget(bool figures);
    float AbilityWorth(const std::string& name) const;
    bool FindPressPoint(engine::Vector2& out) const;
    // The finger. Every point is kept on the glass; a stroke (press to lift) travels at most
    // one screen height, at the skill's drag speed times `pace`. MoveFinger returns the pixels
    // moved.
    static engine::Vector2 OnGlass(engine::Vector2 p);
    void Tap(engine::Vector2 at);
    void Press(engine::Vector2 at);
    float MoveFinger(engine::Vector2 want, float pace);
    void Lift();
    bool UseAbility();
    // On the tutorial level: does what the step on screen asks (a downward swipe, or a tap on
    // the step's button); true when that took this frame.
    bool FollowTutorial();
    void CountAbilityPress();
    void BeginMatch();
    void EndMatch(bool timedOut);
    void Report();

    Phase phase_ = Phase::Menu;
    bool pressed_ = false;
    bool tapPending_ = false;  // a tap was pressed last frame; lift it now
    engine::Vector2 tapPoint_{0.f};
    engine::Vector2 finger_{0.f};
    float strokeLeft_ = 0.f;  // pixels this stroke may still travel
    engine::Vector3 aimTarget_{0.f};
    float aimClock_ = 0.f;
    float waitClock_ = 0.f;
    // The running match.
    float startTime_ = 0.f;
    int startCoins_ = 0;
    int spent_ = 0;
    int level_ = 0;
    int castleLevel_ = 0, healthLevel_ = 0, arrowsLevel_ = 0;
    int levelCoinsRunning_ = 0;
    float abilityClock_ = 0.f;
    float abilityGlanceIn_ = 0.f;   // seconds to the next glance at the cards
    float reactionIn_ = 0.f;        // this shot's reaction time
    bool waitsForLanding_ = false;  // this shot waits for the last volley to land
    SideStats presses_;
    int menuCoins_ = -1;  // the balance when the before-game screen came up
    // The scene whose screen that was: the last match's stays a few frames after its end panel
    // is tapped, with a balance the next scene may not start from.
    int menuScene_ = -1;
    bool tutorial_ = false;
    bool swiping_ = false;  // a tutorial swipe is in progress
    float swiped_ = 0.f;    // pixels it has moved down
    bool drawn_ = false;    // the swipe's bows are drawn: the finger aims as in any shot
    float tutorialClock_ = 0.f;
    std::vector<MatchReport> reports_;
    // The upgrade track the shop's hint pointed at (0 arrows, 1 castle, 2 health); -1: none yet.
    int hintedTrack_ = -1;
    NamedObjects controls_;  // the buttons it taps, by name
    MatchView view_;         // what the screen shows this frame: all the bot decides from
};

}  // namespace game
