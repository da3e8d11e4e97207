/*
 * Keeps a button's label and colours in step with the current challenge, and shows or hides the
 * card that offers Gentle. A tap through Step and a change noticed by the poll in Update both end
 * in Refresh, which notes in shown_ what it drew so that the next poll has something to compare
 * with.
 */
#include "game/hud/ChallengeChoice.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

engine::Color ChallengeChoice::Tint(Challenge c) {
    switch (c) {
        case Challenge::Gentle:
            return engine::HexColor(0x3FAE5A);
        case Challenge::Fierce:
            return engine::HexColor(0xD9443A);
        case Challenge::Standard:
            break;
    }
    // Standard breaks out of the switch to here, as would a value outside the enum, so every path
    // returns a colour.
    return engine::HexColor(0x3B7DD8);
}

void ChallengeChoice::Step() {
    ChallengeSetting::Set(NextChallenge(ChallengeSetting::Get()));
    Refresh();
}

void ChallengeChoice::Refresh() {
    shown_ = ChallengeSetting::Get();
    refreshed_ = true;
    if (value) value->text = ChallengeLabel(shown_);
    const engine::Color tint = Tint(shown_);
    if (face) face->color = tint;
    if (base) base->color = engine::Color(tint.x * 0.62f, tint.y * 0.62f, tint.z * 0.62f, 1.f);
    if (shine) {
        const engine::Color white(1.f, 1.f, 1.f, 1.f);
        // Goes 35% of the way to white, so a channel of 0.2 becomes 0.48. The blend writes alpha
        // too, so alpha is set after it.
        shine->color = tint + (white - tint) * 0.35f;
        shine->color.w = 0.55f;
    }
}

void ChallengeChoice::OnEnable() {
    Refresh();
}

void ChallengeChoice::Update() {
    // Another control (or the end panel's offer) may have changed it.
    if (!refreshed_ || ChallengeSetting::Get() != shown_) Refresh();
}

}  // namespace game

namespace game {

void GentleOfferCard::OnEnable() {
    if (card) card->SetActive(GentleOffer::open());
}

void GentleOfferCard::Accept() {
    GentleOffer::Accept();
    if (card) card->SetActive(false);
}

void GentleOfferCard::Decline() {
    GentleOffer::Decline();
    if (card) card->SetActive(false);
}

}  // namespace game
