#pragma once

#include "engine/platform/Input.h"

namespace content::replay {

// The replay's controls over the match it shows: its name and EXIT along the top, the pause,
// the speeds (1x, 2x, 4x), the scrub bar and the clock along the bottom (the space bar or P
// pauses too, Escape leaves); a drag anywhere else pans the
// camera between the castles. It takes no pointer from the match's own screens: the live
// pointer reaches it through ReplayScreenInput alone, which also turns the end panel's pages
// (its page buttons, a sideways swipe) once the match has come to its result.
void ShowReplayScreen();
void HideReplayScreen();
// Drops the screen without touching its objects (their world is gone: tests).
void ForgetReplayScreen();
// One live event (pixels, origin bottom left) while the replay plays.
void ReplayScreenInput(const engine::InputEvent& e);
// Brings the controls and the camera's pan up to the replay (each frame's LateUpdate does; a
// frame that runs none, while paused, asks).
void RefreshReplayScreen();

}  // namespace content::replay
