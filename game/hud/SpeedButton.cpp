/*
 * Turns taps and the state of the match into the two MatchPace flags, then colours the button from
 * them. The doubled flag changes on a tap and is stored at once, so Awake can read it back. The
 * automatic flag is worked out anew each frame from who can still shoot and how long ago something
 * was hit.
 */
#include "game/hud/SpeedButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"
#include "game/core/Pace.h"
#include "game/framework/SA.h"

namespace game {

namespace {
const engine::Color kOnFace = engine::HexColor(0xFFC83D), kOnShade = engine::HexColor(0xC98A12);
const engine::Color kAutoFace = engine::HexColor(0x4CC94C), kAutoShade = engine::HexColor(0x2C8A34);
const engine::Color kOffFace = engine::HexColor(0x3B7DD8), kOffShade = engine::HexColor(0x24528F);
}  // namespace

void SpeedButton::Awake() {
    MatchPace::doubled = engine::Preferences::GetInt(MatchPace::kPreference, 0) != 0;
    MatchPace::automatic = false;
}

void SpeedButton::Toggle() {
    MatchPace::doubled = !MatchPace::doubled;
    engine::Preferences::SetInt(MatchPace::kPreference, MatchPace::doubled ? 1 : 0);
}

void SpeedButton::OnDisable() {
    // The flag is static and outlives this component: without an Update to end it, the speed-up
    // would stay on.
    MatchPace::automatic = false;
}

void SpeedButton::Update() {
    const bool inMatch = framework::SA::IsGame();
    if (look && look->activeSelf() != inMatch) look->SetActive(inMatch);
    CastlesManager* cc = CastlesManager::Find();
    bool walkersOnly = false;
    if (inMatch && cc) {
        // No one left to shoot: castle archers, and the archers and cannons on the field.
        walkersOnly = !cc->IsThereActivePlayers(PlayerType::Player) &&
                      !cc->IsThereActivePlayers(PlayerType::AI);
        if (GameManager* gm = GameManager::Find())
            for (PlayerType side : {PlayerType::Player, PlayerType::AI})
                walkersOnly = walkersOnly &&
                              gm->ActiveCount(side, CharacterType::MiddleArcher) == 0 &&
                              gm->ActiveCount(side, CharacterType::Cannonier) == 0;
        // A hit: either castle's health moved, or a unit fell.
        const float h[2] = {cc->Health(PlayerType::Player), cc->Health(PlayerType::AI)};
        const int lost = MatchStats::current.of(PlayerType::Player).unitsLost +
                         MatchStats::current.of(PlayerType::AI).unitsLost;
        // Any change in health counts, up or down. health_ starts at -1, so the first comparison
        // normally reads as a hit and the quiet time starts from 0.
        const bool hit = h[0] != health_[0] || h[1] != health_[1] || lost != lost_;
        health_[0] = h[0];
        health_[1] = h[1];
        lost_ = lost;
        quiet_ = hit ? 0.f : quiet_ + engine::Time::deltaTime;
    } else {
        quiet_ = 0.f;
    }
    // At 0.25 s a frame, the fourth frame without a hit brings quiet_ to 1 and turns this on; the
    // next hit turns it off in the same frame.
    MatchPace::automatic = walkersOnly && quiet_ >= kQuietSeconds;
    if (face && base) {
        // The player's own choice wins: with both flags set, the button shows the doubled colours.
        face->color = MatchPace::doubled ? kOnFace : MatchPace::automatic ? kAutoFace : kOffFace;
        base->color = MatchPace::doubled ? kOnShade : MatchPace::automatic ? kAutoShade : kOffShade;
    }
}

}  // namespace game
