#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/framework/MatchRecord.h"

namespace content::replay {

// --- Recording ---------------------------------------------------------------------------

// From now on every match (each load of the game scene up to its result) is recorded, and a
// finished one is kept in the data folder (the windowed game; headless runs record only when
// a test asks). Stop ends it and drops a match in progress.
void StartRecording();
void StopRecording();
bool Recording();
// The last match recorded to its result in this run, or null.
const game::framework::MatchRecord* LastRecord();
// Where it was kept; empty when it could not be (or saving is off).
const std::string& LastKeptPath();

// --- Playback ----------------------------------------------------------------------------

// Shows `record` again: the game scene loads at the end of this frame with everything the
// match started from, and the recorded input plays it. The player's own records and
// preferences are held aside and nothing is saved until Leave. False (with the player's
// message in `why`) when this build cannot play it.
// `loadNow` false: the next load of the game scene (the loader's) becomes the replay's.
bool Watch(game::framework::MatchRecord record, std::string* why, bool loadNow = true);
bool Watching();
// Ends the replay: the player's records and preferences come back and `then` runs (it loads
// the scene to go on with); without it the loader scene loads.
void Leave(std::function<void()> then = nullptr);
// What Leave does when given nothing (the window showing only a replay closes); unset, the
// game scene loads.
void SetLeaveAction(std::function<void()> action);

// Paused, the match stands still: shown frames step nothing (FramePlan::steps 0) while the
// replay's controls still answer and scrubbing still moves it.
void SetPaused(bool paused);
bool paused();

// Simulation frames per shown frame: 1, 2 or 4.
void SetSpeed(int speed);
int speed();
// Re-simulates to `frame` (0 to the match's frames) before the next shown frame: back in the
// match from its start, forward from where it is. Nothing is drawn or heard on the way.
void Seek(int frame);
// The replay's frame now (frames run since the match's load) and the match's length.
int frame();
int frames();
int level();  // the level the match was played on
// Known once the replay has run through the match's last frame: whether it ended in the
// state the match did.
std::optional<bool> matchedHash();

// Back to the state of a fresh start, hooks and all (tests).
void Reset();

// --- The window's frame loop ---------------------------------------------------------------

// How the next shown frame steps the world: `steps` frames of the fixed frame time, the last
// drawn; `silent` ones before it play no sound. No steps: the frame is drawn again as it is
// (World::Redraw), for a paused replay.
struct FramePlan {
    int steps = 1;
    bool silent = false;
};
// `realSteps`: the steps real time asks for (1 at the frame rate). Watching, the replay's
// speed and seeks decide; in a match, its pace (the 2x button, the automatic speed-up).
FramePlan PlanFrame(int realSteps);

}  // namespace content::replay
