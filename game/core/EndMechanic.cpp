/*
 * Shows the end camera for either result and, on a win, also the figures, restarting their
 * celebration routine.
 */
#include "game/core/EndMechanic.h"

#include "game/core/GlobalSettings.h"

namespace game {

void EndMechanic::StartEndMechanic(bool isWin) {
    stickmenMoveSpeed = GlobalSettings::Get().endMechanicCharacterWalkSpeed;
    if (isWin) {
        if (stickMen) stickMen->SetActive(true);
        if (musicalNotesPs) musicalNotesPs();
        StopRoutine(celebrate_);
        celebrate_ = StartRoutine(Celebrate());
    }
    if (renderCamera) renderCamera->SetActive(true);
}

engine::Routine EndMechanic::Celebrate() {
    if (animator) animator("WalkSpeed", stickmenMoveSpeed);
    if (musicalNotesPs) musicalNotesPs();
    // Never finishes by itself, so celebrating() stays true until the routine is stopped.
    for (;;)
        co_await engine::NextFrame{};
}

}  // namespace game
