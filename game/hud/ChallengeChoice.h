#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "game/core/Challenge.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// A control that shows the player's challenge and steps it on a tap (Gentle, Standard, Fierce,
// round again). Several can show the same choice (the before-game screen, the settings): each
// follows a change made through another.
class ChallengeChoice : public engine::Component {
  public:
    engine::ui::Text* value = nullptr;  // "GENTLE", "STANDARD", "FIERCE"
    // The button's raised face, the base under it and the shine on it, tinted by the
    // challenge when set.
    engine::ui::Image *face = nullptr, *base = nullptr, *shine = nullptr;

    // The face's colour for each challenge.
    static engine::Color Tint(Challenge c);
    // Steps to the next challenge and saves it.
    void Step();
    void Refresh();

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    Challenge shown_ = Challenge::Standard;
    bool refreshed_ = false;
};

}  // namespace game

namespace game {

// The offer of Gentle after three losses of a level in a row: the card shows while the offer
// stands, each time its screen comes up, and its two buttons answer it.
class GentleOfferCard : public engine::Component {
  public:
    engine::GameObject* card = nullptr;

    void Accept();
    void Decline();

  protected:
    void OnEnable() override;
};

}  // namespace game
