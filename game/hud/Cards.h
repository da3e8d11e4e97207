#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Types.h"

namespace game {

class CustomPopUp;

// One card of the ability hand: it is in the hand exactly while its node is shown.
struct CardInfos {
    engine::ui::RectTransform* cardTranform = nullptr;
    CardType type = CardType::Giant;
};

// The hand of three ability cards and the announced next card. Using an ability takes its card
// out; 0.2 s later the announced card fills the freed place and a new next card is drawn from
// the cards not in the hand. Draws come from the game's seeded Random, so a seed deals the
// same hands.
class Cards : public engine::Component {
  public:
    static inline engine::Ref<Cards> scr;

    CustomPopUp *dropIconPopUp = nullptr, *dropTextPopUp = nullptr;
    std::vector<CardInfos> cards;
    std::vector<engine::GameObject*> nextCardsIcons;  // one per entry of `cards`, same order
    std::array<engine::ui::RectTransform*, 3> startPos{};
    engine::ui::Image* nextCardTimer = nullptr;
    bool start = true;          // while set, the Heal card is never drawn
    int randomCardNumber = -1;  // the announced card; -1 when no hidden card may be drawn
    float moveDelay = 0.2f;

    // The first deal: hides every card, deals three into the hand places, announces the next.
    // Runs on the hand's first shown frame (the match start).
    void Deal();
    void DisableCard(CardType card);
    void StartPopUp();
    void MoveNextCard(engine::Vector2 localPos);
    void FindRandomNumber();

    bool InHand(CardType card) const;
    // Puts `card` into the hand in the place of the first card shown, if it is not there (the
    // tutorial's card step); draws nothing. Returns the card's rect, or null.
    engine::ui::RectTransform* PutInHand(CardType card);
    bool dealt() const { return dealt_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine CardMover(engine::Vector2 localPos);
    void ShowIcon(int index, bool on);
    bool dealt_ = false;
};

}  // namespace game
