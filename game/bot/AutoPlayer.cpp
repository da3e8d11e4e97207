#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/SkillModel.h"
#include "game/bot/StateHash.h"
#include "game/framework/ButtonClick.h"
#include "game/hud/Tutorial.h"
#include "game/shooting/Settings.h"

namespace game {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

// The shown control among `named` (the objects of one name): the object itself or, for a
// composed button, the child that takes the touches.
engine::ui::RectTransform* FindShownControl(const std::vector<engine::GameObject*>& named) {
    for (engine::GameObject* go : named) {
        if (!go->activeInHierarchy() || go->destroyed()) continue;
        if (auto* click = go->GetComponentInChildren<framework::ButtonClick>())
            return click->GetComponent<engine::ui::RectTransform>();
        if (auto* b = go->GetComponentInChildren<engine::ui::Button>())
            return b->GetComponent<engine::ui::RectTransform>();
    }
    return nullptr;
}

// How far up the field (world z) a unit counts as marching on the player's castle.
constexpr float kThreatZ = 16.f;

float NormalSample(engine::RandomStream& random) {
    // Box-Muller from the bot's own stream.
    const float u1 = std::max(random.value(), 1e-6f);
    const float u2 = random.value();
    return std::sqrt(-2.f * std::log(u1)) * std::cos(6.2831853f * u2);
}

}  // namespace

float AutoPlayer::AbilityWorth(const std::string& name) const {
    // What a player who knows the game would give for each card now, from what the screen
    // shows: the health bars, the units on the field, the opponent's dome.
    const MatchView& v = view_;
    if (!v.hasMatch || !v.hasCastles) return 0.f;
    const float health = v.playerStartHealth > 0.f ? v.playerHealth / v.playerStartHealth : 1.f;
    int marching = 0, onField = 0;
    for (const Vector3& p : v.enemyUnits) {
        ++onField;
        marching += p.z < kThreatZ;
    }
    const bool dome = v.enemyDome;
    if (name == "heal") return health < 0.55f ? 9.f : (health < 0.8f ? 2.f : 0.f);
    if (name == "shield") return marching > 0 || health < 0.5f ? 5.f : 0.5f;
    if (name == "log") return onField > 0 ? 6.5f : 2.f;
    if (name == "explosives") return dome ? 0.f : 5.f;
    if (name == "giant") return 6.f;
    if (name == "army") return 5.5f;
    if (name == "cannoneers") return 5.f;
    if (name == "archers") return marching > 0 ? 5.5f : 4.5f;
    return 1.f;
}

bool AutoPlayer::UseAbility() {
    if (!view_.hasHud || !usesAbilities) return false;
    // In the tutorial the steps say which card to use and when: spending energy on another
    // card first can leave a step's card unaffordable.
    if (tutorial_ && view_.hasTutorial && !view_.tutorialEnded) return false;
    // A glance at the hand now and then, more often for a player who knows what the cards do.
    if (abilityClock_ < abilityGlanceIn_) return false;
    const SkillModel model(skill);
    abilityClock_ = 0.f;
    abilityGlanceIn_ = model.abilityGlance * random.Range(0.6f, 1.4f);
    engine::SmallVector<const MatchView::Card*, 8> usable;
    for (const MatchView::Card& c : view_.cards)
        if (c.ready && c.control.tappable()) usable.push_back(&c);
    if (usable.empty()) return false;
    const MatchView::Card* pick = nullptr;
    if (random.value() < model.wellTimedChance) {
        // The card that fits the moment; nothing when none is worth its energy now.
        float best = 1.f;
        for (const MatchView::Card* b : usable)
            if (float w = AbilityWorth(b->name); w > best) {
                best = w;
                pick = b;
            }
    } else {
        pick = usable[random.Range(0, static_cast<int>(usable.size()))];
    }
    if (!pick) return false;
    Tap(pick->control.at());
    return true;
}

void AutoPlayer::CountAbilityPress() {
    // A press the game sees on a usable ability button, the bot's own or a replayed one.
    auto* uis = engine::World::current()->GetSystem<engine::ui::UISystem>();
    if (!view_.hasHud || !uis || !Input::GetMouseButtonDown(0)) return;
    engine::GameObject* hit = uis->Raycast(Input::mousePosition());
    if (!hit) return;
    for (const MatchView::Card& c : view_.cards)
        if (c.ready && c.control.object == hit) ++(presses_.*c.count);
}

bool AutoPlayer::FollowTutorial() {
    if (!tutorial_ || !view_.hasTutorial || !view_.tutorialShown) return false;
    const bool stepShown = !view_.tutorialWaits && view_.step != TutorialType::Wait;
    if (!stepShown) {
        swiping_ = drawn_ = false;
        tutorialClock_ = 0.f;
        return false;
    }
    // The bows are drawn and the step waits for the lift: the ordinary aim takes the finger up
    // the field to the target and lifts.
    if (drawn_) return false;
    // A step pauses the match: a finger still aiming lets go first (its clock stands still).
    if (pressed_ && !swiping_) {
        Lift();
        phase_ = Phase::Reloading;
        return true;
    }
    // A person reads the step's text before acting on it.
    tutorialClock_ += engine::Time::unscaledDeltaTime;
    if (tutorialClock_ < 0.6f + (1.f - skill)) return true;
    if (view_.step == TutorialType::UseAttackers) {
        // The step points at the army card of the hand: tapped once the card lights up.
        const MatchView::Card& army = view_.cards[0];
        if (view_.hasHud && army.ready && army.control.tappable()) {
            Tap(army.control.at());
            tutorialClock_ = 0.f;
        }
        return true;
    }
    if (view_.step != TutorialType::Swipe) {
        if (TapButton(tutorialButtons)) tutorialClock_ = 0.f;
        return true;
    }
    // The swipe: press on the field, draw the finger down past the step's distance, then aim
    // (the drawn aim starts at the castle's own feet) and lift.
    const float pixels = Tutorial::kSwipeDistance /
                         std::max(Settings::ReferencePerPixel() * view_.swipeSensitivity, 1e-4f);
    if (!swiping_) {
        Vector2 at;
        if (!FindPressPoint(at)) return true;
        Press(at);
        swiping_ = true;
        swiped_ = 0.f;
        return true;
    }
    if (swiped_ < pixels * 1.1f) {
        // A swipe is an easy stroke: half the thumb's aiming speed.
        const float moved = MoveFinger(Vector2(0.f, -1e6f), 0.5f);
        swiped_ += moved;
        if (moved > 0.f) return true;
    }
    swiping_ = false;
    drawn_ = true;
    ChooseTarget();
    aimClock_ = 0.f;
    phase_ = Phase::Aiming;
    tutorialClock_ = 0.f;
    return true;
}

// The first of `names` that is shown; a button that pops in counts once it has its full size.
engine::ui::RectTransform* AutoPlayer::TappableControl(const std::vector<std::string>& names) {
    // Every list it taps is indexed together, so that no lookup in a match allocates.
    for (const auto* list : {&startButtons, &nextButtons, &tutorialButtons})
        controls_.Watch(*list);
    for (const std::string& n : names) {
        engine::ui::RectTransform* rect = FindShownControl(controls_.Named(n));
        if (!rect) continue;
        return rect->transform().lossyScale().x < 0.98f ? nullptr : rect;
    }
    return nullptr;
}

bool AutoPlayer::ButtonShown(const std::vector<std::string>& names) {
    return TappableControl(names) != nullptr;
}

bool AutoPlayer::TapButton(const std::vector<std::string>& names) {
    engine::ui::RectTransform* rect = TappableControl(names);
    if (!rect) return false;
    Tap(rect->screenPosition());
    return true;
}

bool AutoPlayer::Shop() {
    const MatchView& v = view_;
    if (!shops || !v.hasMatch || !v.hasHud || !v.shopShown) return false;
    // The cheapest upgrade it can afford first, as the shop's prices show them, so that the
    // coins go round all three tracks; on a tie the arrows (the damage shown), then the castle.
    enum Track { kArrows, kCastle, kHealth };
    struct Row {
        bool affordable;
        int price;
        const MatchView::Control* control;
        int track;
    };
    // Only the cheapest shopper knows the game this well; the others shop as the shop shows.
    const bool knowing = shopper == Shopper::Cheapest;
    const bool retrying = knowing && !reports_.empty() && !reports_.back().win;
    // Arrows level with the castle already cost a brick a hit, and only arrows well ahead of it
    // cost two: a player trying a lost level again keeps them level and puts the rest into
    // health.
    const bool arrowsAhead = retrying && v.arrowsLevel >= v.castleLevel;
    // Trying a lost level again, a player saves for what makes its own side stronger: a
    // bigger castle brings a bigger opponent with it.
    Row rows[] = {
        {v.arrowsRow.affordable && !arrowsAhead, v.arrowsRow.price, &v.arrowsRow.control, kArrows},
        {v.castleRow.affordable && !retrying, v.castleRow.price, &v.castleRow.control, kCastle},
        {v.healthRow.affordable, v.healthRow.price, &v.healthRow.control, kHealth}};
    std::stable_sort(std::begin(rows), std::end(rows),
                     [](const Row& a, const Row& b) { return a.price < b.price; });
    // The shopper's own first choice goes ahead of the cheapest: the row the shop's hint hand
    // points at while it shows (and that track from then on), or the castle.
    if (shopper == Shopper::Hint && v.hintedShopRow >= 0) hintedTrack_ = v.hintedShopRow;
    int first = -1;
    if (shopper == Shopper::Castle) first = kCastle;
    if (shopper == Shopper::Hint && hintedTrack_ >= 0) first = hintedTrack_;
    const MatchView::Control* firstRows[] = {&v.arrowsRow.control, &v.castleRow.control,
                                             &v.healthRow.control};
    if (first >= 0 && firstRows[first]->object)
        std::stable_partition(std::begin(rows), std::end(rows),
                              [first](const Row& r) { return r.track == first; });
    for (const Row& row : rows) {
        if (!row.affordable || !row.control->object || !row.control->shown) continue;
        if (!row.control->fullSize) return false;
        Tap(row.control->at());
        return true;
    }
    return false;
}

// --- The finger -----------------------------------------------------------------------------
// Everything the bot does reaches the game as a person's finger would: on the glass, at a
// thumb's speed, a stroke no longer than the screen is tall.

Vector2 AutoPlayer::OnGlass(Vector2 p) {
    const float w = static_cast<float>(std::max(1, engine::Screen::width));
    const float h = static_cast<float>(std::max(1, engine::Screen::height));
    return Vector2(std::clamp(p.x, 0.f, w - 1.f), std::clamp(p.y, 0.f, h - 1.f));
}

void AutoPlayer::Tap(Vector2 at) {
    tapPoint_ = OnGlass(at);
    Input::PointerDown(tapPoint_);
    tapPending_ = true;
}

void AutoPlayer::Press(Vector2 at) {
    finger_ = OnGlass(at);
    Input::PointerDown(finger_);
    pressed_ = true;
    strokeLeft_ = static_cast<float>(engine::Screen::height);
}

float AutoPlayer::MoveFinger(Vector2 want, float pace) {
    if (!pressed_) return 0.f;
    // No faster than the skill's pace (screen heights a second) and no farther than what is
    // left of this stroke.
    const float h = static_cast<float>(engine::Screen::height);
    const float most = std::min(
        SkillModel(skill).dragSpeed * pace * h * engine::Time::unscaledDeltaTime, strokeLeft_);
    const float len = glm::length(want);
    if (len > most && len > 0.f) want *= most / len;
    const Vector2 next = OnGlass(finger_ + want);
    const float moved = glm::length(next - finger_);
    if (moved <= 0.f) return 0.f;
    strokeLeft_ -= moved;
    finger_ = next;
    Input::PointerMove(finger_);
    return moved;
}

void AutoPlayer::Lift() {
    if (pressed_) Input::PointerUp(finger_);
    pressed_ = false;
}

bool AutoPlayer::FindPressPoint(Vector2& out) const {
    // Low on the field where no UI covers it, as a thumb rests, with room above for the drag.
    auto* ui = engine::World::current()->GetSystem<engine::ui::UISystem>();
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    for (Vector2 f : {Vector2(0.5f, 0.3f), Vector2(0.5f, 0.36f), Vector2(0.35f, 0.33f),
                      Vector2(0.65f, 0.33f), Vector2(0.5f, 0.42f), Vector2(0.5f, 0.5f)}) {
        Vector2 p(f.x * w, f.y * h);
        if (!ui || ui->Raycast(p) == nullptr) {
            out = p;
            return true;
        }
    }
    return false;
}

bool AutoPlayer::ChooseFieldTarget() {
    // The nearest of the opponent's units marching on the castle, led by a step when it walks.
    if (!view_.hasMatch) return false;
    const Vector3* nearest = nullptr;
    for (const Vector3& p : view_.enemyUnits)
        if (p.z < kThreatZ && (!nearest || p.z < nearest->z)) nearest = &p;
    if (!nearest) return false;
    aimTarget_ = *nearest;
    aimTarget_.z -= 1.f;  // it walks toward the castle, and the arrows take a moment
    return true;
}

bool AutoPlayer::ChooseCastleTarget(bool figures) {
    if (!view_.hasCastles) return false;
    const std::vector<MatchView::Block>& shown = view_.enemyBlocks;
    engine::SmallVector<const MatchView::Block*, 128> manned;
    for (const MatchView::Block& b : shown)
        if (b.manned) manned.push_back(&b);
    if (shown.empty()) return false;
    if (figures && !manned.empty()) {
        // The bot picks the archer itself: the block's own pick draws from the game's Random.
        const MatchView::Block& b = *manned[random.Range(0, static_cast<int>(manned.size()))];
        const int archers = static_cast<int>(b.archersEnd - b.archersBegin);
        aimTarget_ =
            archers == 0
                ? b.position
                : view_.archers[b.archersBegin + static_cast<size_t>(random.Range(0, archers))];
    } else {
        aimTarget_ =
            shown[static_cast<size_t>(random.Range(0, static_cast<int>(shown.size())))].position;
    }
    // Arrows land a little beyond the aim: aim short of the target.
    aimTarget_.z -= 2.f;
    return true;
}

void AutoPlayer::ChooseTarget() {
    const SkillModel model(skill);
    bool chosen = random.value() < model.defendChance && ChooseFieldTarget();
    if (!chosen) chosen = ChooseCastleTarget(random.value() < model.figureShotChance);
    if (!chosen) return;
    // Where the thumb actually leaves the aim.
    aimTarget_.x += model.aimError * NormalSample(random);
    aimTarget_.z += model.aimError * NormalSample(random);
}

void AutoPlayer::BeginMatch() {
    const MatchView& v = view_;
    startTime_ = engine::Time::time;
    startCoins_ = v.coins;
    spent_ = menuScene_ == v.scene ? menuCoins_ - startCoins_ : 0;
    menuCoins_ = -1;
    menuScene_ = -1;
    level_ = v.levelNumber;
    tutorial_ = v.tutorialLevel;
    swiping_ = false;
    tutorialClock_ = 0.f;
    castleLevel_ = v.castleLevel;
    healthLevel_ = v.healthLevel;
    arrowsLevel_ = v.arrowsLevel;
    levelCoinsRunning_ = 0;
    abilityClock_ = 0.f;
    abilityGlanceIn_ = SkillModel(skill).abilityGlance * random.Range(0.6f, 1.4f);
    reactionIn_ = SkillModel(skill).reaction;
    presses_ = {};
    phase_ = Phase::Ready;
    waitClock_ = 0.f;
}

void AutoPlayer::EndMatch(bool timedOut) {
    MatchReport r;
    r.match = matchesEnded() + 1;
    r.level = level_;
    r.castleLevel = castleLevel_;
    r.healthLevel = healthLevel_;
    r.arrowsLevel = arrowsLevel_;
    r.timedOut = timedOut;
    const MatchView& v = view_;
    KF_CHECK(v.hasCastles, "a match report reads the castles from the CastlesManager");
    r.win = !timedOut && v.hasCastles && v.enemyHealth <= 0.f;
    r.seconds = engine::Time::time - startTime_;
    r.used = MatchStats::current;
    // A shot is a volley the game let go with at least one arrow, so a watched replay counts
    // the same.
    r.shots = r.used.of(PlayerType::Player).volleys;
    r.arrowsLoosed = r.used.of(PlayerType::Player).arrowsLoosed;
    r.presses = presses_;
    r.coinsSpent = spent_;
    r.levelCoinsBeforeEnd = levelCoinsRunning_;
    r.tutorial = tutorial_;
    if (v.hasTutorial && tutorial_) r.tutorialFinished = v.tutorialEnded;
    r.playerBricksFallen = v.playerBricksFallen;
    r.enemyBricksFallen = v.enemyBricksFallen;
    r.playerHealth = v.playerHealth;
    r.enemyHealth = v.enemyHealth;
    reports_.push_back(r);
    phase_ = Phase::Ended;
    waitClock_ = 0.f;
}

void AutoPlayer::Report() {
    reports_.back().stateHash = MatchStateHash();
    if (onMatchEnd) onMatchEnd(reports_.back());
}

void AutoPlayer::Update() {
    const float dt = engine::Time::deltaTime;
    MatchView::Read(view_);
    const MatchView& v = view_;
    if (phase_ != Phase::Menu && phase_ != Phase::Ended) CountAbilityPress();
    if (tapPending_) {
        Input::PointerUp(tapPoint_);
        tapPending_ = false;
        return;
    }
    if (phase_ == Phase::Ended) {
        // The end panel opens once the match is paid; tap on to the next match from it.
        waitClock_ += engine::Time::unscaledDeltaTime;
        if (waitClock_ > 0.6f && (drives ? TapButton(nextButtons) : ButtonShown(nextButtons))) {
            if (v.hasMatch) {
                reports_.back().coins = v.coins;
                reports_.back().coinsEarned = v.coins - startCoins_;
                reports_.back().levelCoins = v.levelCoins;
            }
            if (v.hasCastles) reports_.back().maxLevelCoin = v.maxLevelCoin;
            Report();
            phase_ = Phase::Menu;
        }
        return;
    }
    if (!v.hasMatch) return;

    if (phase_ == Phase::Menu) {
        // The balance this scene's screen shows, once it has read the progression.
        if (v.prepared && menuScene_ != v.scene) {
            menuCoins_ = v.coins;
            menuScene_ = v.scene;
        }
        if (v.started) {
            BeginMatch();
            return;
        }
        waitClock_ += engine::Time::unscaledDeltaTime;
        if (waitClock_ <= 0.5f || !drives) return;
        // Spend the coins first, as a player would, then start.
        if (Shop() || TapButton(startButtons)) waitClock_ = 0.f;
        return;
    }

    abilityClock_ += dt;
    if (v.started) levelCoinsRunning_ = v.levelCoins;
    if (!v.started) {
        if (pressed_) Lift();
        EndMatch(false);
        return;
    }
    if (engine::Time::time - startTime_ > matchTimeLimit) {
        // No end panel will come: report the match and start the scene again.
        if (pressed_) Lift();
        EndMatch(true);
        // Leaving the match forfeits what it earned: the next one starts from the last save.
        reports_.back().coins = v.savedCoins;
        Report();
        phase_ = Phase::Menu;
        engine::SceneManager::LoadScene(1);
        return;
    }
    if (!v.hasInput || !v.hasCastles || !drives || !shoots) return;
    if (FollowTutorial()) return;

    switch (phase_) {
        case Phase::Ready: {
            const bool canShoot = v.canShoot;
            waitClock_ += dt;
            // A thumb needs a moment before the next shot; a weaker player takes longer.
            if (!pressed_ && UseAbility()) return;
            if (!canShoot || waitClock_ < reactionIn_) return;
            // A draw while the volley is in the air finds no arrow in the hands to loose: a
            // player who knows that waits for the volley to land.
            if (waitsForLanding_ && v.volleyInFlight) return;
            Vector2 at;
            if (!FindPressPoint(at)) return;
            ChooseTarget();
            reactionIn_ = SkillModel(skill).ShotReaction(random.Range(0.67f, 1.33f));
            waitsForLanding_ = random.value() < SkillModel(skill).waitForLandingChance;
            Press(at);
            aimClock_ = 0.f;
            phase_ = Phase::Aiming;
            return;
        }
        case Phase::Aiming: {
            aimClock_ += dt;
            Vector3 err = aimTarget_ - v.aimPoint;
            // A drag of one pixel moves the aim by the drag scale (right: +x, up: +z).
            const float perPixel = std::max(1e-6f, Settings::AimPerPixel());
            // Half the remaining way each frame: the aim moves a frame after the finger, so a
            // full step would overshoot and swing about the point for good.
            const Vector2 want(0.5f * err.x / perPixel, 0.5f * err.z / perPixel);
            const SkillModel model(skill);
            if (glm::length(want) > 0.5f) MoveFinger(want, 1.f);
            bool onTarget = std::fabs(err.x) < model.releaseTolerance &&
                            std::fabs(err.z) < model.releaseTolerance;
            bool longEnough = aimClock_ >= v.aimDuration;
            if ((onTarget && longEnough) || aimClock_ > v.aimDuration + 3.f) {
                Lift();
                phase_ = Phase::Reloading;
            }
            return;
        }
        case Phase::Reloading:
            if (v.aiming || v.reloading) return;
            waitClock_ = 0.f;
            phase_ = Phase::Ready;
            return;
        default:
            return;
    }
}

}  // namespace game
