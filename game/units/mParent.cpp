/*
 * Start, hand and back only record a mode; the next Update gives that mode's source weight 1 and
 * the others 0, so of several requests before it the last wins.
 */
#include "game/units/mParent.h"

#include "engine/anim/Constraints.h"
#include "engine/base/Log.h"

namespace game {

void mParent::Start() {
    m_Mode = Mode::Ground;
    engine::Log::Info("mParent: ground");
}

void mParent::hand() {
    m_Mode = Mode::Hand;
    engine::Log::Info("mParent: hand");
}

void mParent::back() {
    m_Mode = Mode::Back;
    engine::Log::Info("mParent: back");
}

void mParent::Update() {
    if (m_Mode == Mode::Idle) return;
    auto* con = mParentCon ? mParentCon->GetComponent<engine::ParentConstraint>() : nullptr;
    if (con) {
        const int on = static_cast<int>(m_Mode) - 1;  // ground 0, hand 1, back 2
        for (int i = 0; i < 3; ++i)
            con->SetSourceWeight(i, i == on ? 1.f : 0.f);
    }
    // Back to Idle even when no constraint was found: that request is dropped, not retried.
    m_Mode = Mode::Idle;
}

}  // namespace game
