// The match controller's side of the logs: one a side, made at match set-up and launched from
// the side's start point each time the ability is used.
#include "engine/base/Check.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"
#include "game/units/Log.h"

namespace game {

Log* GameManager::MakeLog(const engine::Template& t, PlayerType side) {
    if (!t) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    Log* log = o ? o->GetComponent<Log>() : nullptr;
    if (!KF_CHECK(log != nullptr, "a log template carries a Log")) return nullptr;
    log->Initialize(side);
    log->SetEnabled(false);
    o->SetActive(false);
    return log;
}

bool GameManager::LaunchLog(PlayerType source) {
    Log* log = LogOf(source);
    if (!log) return false;
    engine::Transform* start = Side(source).logStart;
    if (!KF_CHECK(start != nullptr, "a log sets off from its side's start point")) return false;
    engine::Vector3 at = start->position();
    at.y = Log::kStartHeight;
    log->transform().SetPosition(at);
    log->Launch();
    MatchStats::current.of(source).log += 1;
    return true;
}

}  // namespace game
