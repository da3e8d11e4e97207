#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class Cards;

// Lays the hand out for the screen's shape. On a portrait screen as built: three cards in a
// row with the next card beside them and the energy gauge over them, across the bottom. On a
// landscape one, where the tray is docked in the thumb's corner, two by two (the next card
// where the thumb reaches least) under a smaller gauge, so the tray leaves the field's middle
// to the castles. A card in the hand moves with its place. The left hand's mirror, which the
// UIManager applies to the places, is kept.
class HandGrid : public engine::Component {
  public:
    struct Piece {
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Vector2 portrait{0.f}, landscape{0.f};  // for the right hand
    };
    std::array<Piece, 3> places;
    // The cards and their places are a little shorter in landscape.
    std::vector<Piece> cardSizes;  // portrait and landscape sizes
    Piece next;
    Piece gauge;
    float gaugeLandscapeScale = 0.6f;
    engine::Ref<Cards> cards;

    // Places the pieces for the screen's shape if they are not there already.
    void Apply();

  protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    int applied_ = -1;  // 0 portrait, 1 landscape
};

}  // namespace game
