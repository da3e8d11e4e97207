/*
 * Switches the hand's pieces between two stored layouts when the screen's shape changes. Apply is
 * called on enable and in every LateUpdate, but returns at once while applied_ already matches the
 * wanted shape, so positions changed in between are left alone.
 */
#include "game/hud/HandGrid.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/CanvasModifier.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"

namespace game {

void HandGrid::Apply() {
    const int want = framework::CanvasModifier::Landscape() ? 1 : 0;
    if (want == applied_) return;
    // Before the first pass applied_ is -1 and there is no earlier layout to match cards against,
    // so the cards are left alone.
    const bool first = applied_ < 0;
    applied_ = want;
    // The places as the UIManager has mirrored them (it runs in Update, before this).
    const UIManager* ui = UIManager::Find();
    const float side = ui && ui->leftHandedLayout ? -1.f : 1.f;
    auto at = [&](const Piece& p, int shape) {
        const engine::Vector2 v = shape ? p.landscape : p.portrait;
        return engine::Vector2(v.x * side, v.y);
    };
    // Each card standing on a place goes to that place's new spot.
    if (!first && cards)
        for (CardInfos& c : cards->cards) {
            if (!c.cardTranform) continue;
            // 1 - want is the shape being left. A card half a unit or more from each old spot
            // keeps its position.
            for (const Piece& p : places)
                if (glm::distance(c.cardTranform->anchoredPosition, at(p, 1 - want)) < 0.5f) {
                    c.cardTranform->anchoredPosition = at(p, want);
                    // Without this, a card just moved could match a later place's old spot and
                    // move twice.
                    break;
                }
        }
    for (const Piece& p : places)
        if (p.rect) p.rect->anchoredPosition = at(p, want);
    if (next.rect) next.rect->anchoredPosition = at(next, want);
    for (const Piece& p : cardSizes)
        if (p.rect) p.rect->sizeDelta = want ? p.landscape : p.portrait;
    // The gauge takes its stored position without the side factor, so it is not mirrored.
    if (engine::ui::RectTransform* g = gauge.rect.get()) {
        g->anchoredPosition = want ? gauge.landscape : gauge.portrait;
        const float s = want ? gaugeLandscapeScale : 1.f;
        g->transform().SetLocalScale(engine::Vector3(s, s, 1.f));
    }
}

}  // namespace game
