#pragma once

#include "engine/core/GameObject.h"

namespace content {

// Gives the end panel `panel` its second page, the match summary, beside `result` (the page
// with the reward and the next control): the page buttons, the sideways swipe between them and
// the summary's rows and chart, filled when the panel opens. The page's button sits under the
// result's card, `x` reference units right of its middle (on a landscape screen beside the card,
// `wideX` right of the middle).
void BuildSummaryPages(engine::Transform* panel, engine::GameObject* result, float x, float wideX);

// The offer of Gentle after three losses of a level in a row, centred `y` reference units over
// the bottom of `parent` (on a landscape screen at `wideAnchor` + `wideCentre`): shown while the
// offer stands, answered by its two buttons.
void BuildGentleOffer(engine::Transform* parent, float y, engine::Vector2 wideAnchor,
                      engine::Vector2 wideCentre);

}  // namespace content
