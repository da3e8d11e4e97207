/*
 * Answers where the two armies start, using the level root's own position when a spawn point is
 * unset, and passes the match result to the end piece.
 */
#include "game/core/Level.h"

#include "engine/core/GameObject.h"

namespace game {

void Level::Awake() {
    if (!instance) instance = this;
}

engine::Vector3 Level::GetPlayerSpawnPosition() const {
    return playerSpawnPosition ? playerSpawnPosition->position() : transform().position();
}

engine::Vector3 Level::GetEnemySpawnPosition() const {
    return enemySpawnPosition ? enemySpawnPosition->position() : transform().position();
}

void Level::StartEndMechanic(bool isWin) {
    if (endMechanic) endMechanic->StartEndMechanic(isWin);
}

}  // namespace game
