/*
 * Deals a hand of cards and refills it as they are used. No separate list of the hand exists: an
 * active node is the record, and FindRandomNumber draws only among cards whose node is not shown.
 * DisableCard hides a card and starts CardMover, which waits, puts the announced card in the freed
 * place and draws the next. A dealt card must therefore be shown before the next draw, or the same
 * card could come up again.
 */
#include "game/hud/Cards.h"

#include "engine/base/Log.h"
#include "engine/base/SmallVector.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/framework/CustomPopUp.h"
#include "game/hud/UIManager.h"

namespace game {

namespace {
bool Shown(const CardInfos& c) {
    return c.cardTranform && c.cardTranform->gameObject().activeSelf();
}
void Show(const CardInfos& c, bool on) {
    if (c.cardTranform) c.cardTranform->gameObject().SetActive(on);
}
}  // namespace

void Cards::Awake() {
    scr = this;
}

void Cards::Start() {
    // A Deal called before the first frame is not repeated.
    if (!dealt_) Deal();
}

void Cards::Deal() {
    dealt_ = true;
    for (const CardInfos& c : cards)
        Show(c, false);
    for (size_t i = 0; i < nextCardsIcons.size(); ++i)
        ShowIcon(static_cast<int>(i), false);
    FindRandomNumber();
    for (engine::ui::RectTransform* place : startPos) {
        // With fewer drawable cards than places, the remaining places stay empty.
        if (randomCardNumber < 0) break;
        CardInfos& c = cards[static_cast<size_t>(randomCardNumber)];
        if (place && c.cardTranform) c.cardTranform->anchoredPosition = place->anchoredPosition;
        Show(c, true);
        // The draw after the last place is the one announced below, so a full deal of three takes
        // four draws.
        FindRandomNumber();
    }
    ShowIcon(randomCardNumber, true);
    // Cleared only after the announcement, so Heal is neither in the first hand nor the first card
    // announced.
    start = false;
    if (UIManager* ui = UIManager::Find()) ui->CheckBoosters();
}

void Cards::FindRandomNumber() {
    // One draw among the cards that may come next, so a hand of every card (or only the Heal
    // card left while `start` holds) announces nothing instead of drawing forever.
    engine::SmallVector<int, 32> candidates;
    for (size_t i = 0; i < cards.size(); ++i)
        if (!Shown(cards[i]) && !(start && cards[i].type == CardType::Heal))
            candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) {
        randomCardNumber = -1;
        return;
    }
    // The result is an index into `cards`, not into `candidates`: from {1, 4, 5}, a draw of 2
    // gives card 5.
    randomCardNumber = candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

bool Cards::InHand(CardType card) const {
    for (const CardInfos& c : cards)
        if (c.type == card && Shown(c)) return true;
    return false;
}

engine::ui::RectTransform* Cards::PutInHand(CardType card) {
    CardInfos* wanted = nullptr;
    for (CardInfos& c : cards)
        if (c.type == card) wanted = &c;
    if (!wanted || !wanted->cardTranform) return nullptr;
    if (Shown(*wanted)) return wanted->cardTranform;
    for (CardInfos& c : cards) {
        // The first shown card gives up its place and the loop ends there. With no card shown, the
        // wanted one appears where its node already stands.
        if (!Shown(c) || !c.cardTranform) continue;
        Show(c, false);
        wanted->cardTranform->anchoredPosition = c.cardTranform->anchoredPosition;
        break;
    }
    Show(*wanted, true);
    UIManager::Get().CheckBoosters();
    return wanted->cardTranform;
}

void Cards::DisableCard(CardType card) {
    for (CardInfos& c : cards) {
        if (c.type != card) continue;
        if (!c.cardTranform) return;
        Show(c, false);
        // The position goes on by value, because the hidden card may itself be drawn and moved
        // before the delay is over.
        MoveNextCard(c.cardTranform->anchoredPosition);
        return;
    }
}

void Cards::MoveNextCard(engine::Vector2 localPos) {
    StartRoutine(CardMover(localPos));
}

engine::Routine Cards::CardMover(engine::Vector2 localPos) {
    float timer = moveDelay;
    // The small threshold absorbs rounding left by the subtractions: 0.2 s at 0.05 s a frame takes
    // four frames, not a fifth for a tiny remainder.
    while (timer > 0.001f) {
        timer -= engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    // Two cards used within the delay: the first move has dealt the announced card already and
    // drawn a new one, which this move deals.
    if (randomCardNumber < 0) co_return;
    CardInfos& next = cards[static_cast<size_t>(randomCardNumber)];
    if (next.cardTranform) next.cardTranform->anchoredPosition = localPos;
    Show(next, true);
    // The icon is switched off before the draw, which overwrites the index it belongs to.
    ShowIcon(randomCardNumber, false);
    FindRandomNumber();
    ShowIcon(randomCardNumber, true);
    // The dealt card's button is judged at once, not at the next whole energy point.
    if (UIManager* ui = UIManager::Find()) ui->CheckBoosters();
}

void Cards::StartPopUp() {
    if (dropIconPopUp) dropIconPopUp->StartPopUP();
    if (dropTextPopUp) dropTextPopUp->StartPopUP();
}

void Cards::ShowIcon(int index, bool on) {
    // An index of -1 is accepted and does nothing, so callers pass `randomCardNumber` on
    // unchecked.
    if (index < 0 || index >= static_cast<int>(nextCardsIcons.size())) return;
    if (engine::GameObject* icon = nextCardsIcons[static_cast<size_t>(index)]) icon->SetActive(on);
}

}  // namespace game
