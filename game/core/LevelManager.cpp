#include "game/core/LevelManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Preferences.h"
#include "game/core/Challenge.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelAsset.h"
#include "game/framework/SA.h"

namespace game {

namespace {
// The opponent's difficulty for castle levels 1..8.
constexpr int kDifficultyByCastleLevel[8] = {0, 0, 0, 1, 1, 2, 2, 3};

// The preset of a difficulty 0..3; null outside them (the values in force stay).
const AISettings* PresetOf(int difficulty) {
    if (difficulty < 0 || difficulty > 3) return nullptr;
    const GlobalSettings& tuning = GlobalSettings::Get();
    const AISettings* presets[4] = {&tuning.beginner, &tuning.easy, &tuning.normal, &tuning.hard};
    return presets[difficulty];
}
}  // namespace

void LevelManager::Awake() {
    if (!instance) instance = this;
}

void LevelManager::SetLevel() {
    if (!testLevel) {
        level = framework::SA::saveData().levelNumber();
        int lastLevel = engine::Preferences::GetInt("LastLevel", 1);
        int playedTimes = engine::Preferences::GetInt("PlayedTimes", 0);
        int count = 0;
        if (lastLevel == level) {
            if (playedTimes > GlobalSettings::Get().timesToRepeatLevel) {
                count = 0;
                // Played this level too often: the opponent eases off one step.
                if (difficulty == static_cast<int>(Difficulty::Normal))
                    difficulty = static_cast<int>(Difficulty::Easy);
                else if (difficulty == static_cast<int>(Difficulty::Hard))
                    difficulty = static_cast<int>(Difficulty::Normal);
            } else {
                count = playedTimes + 1;
            }
        }
        engine::Preferences::SetInt("LastLevel", level);
        engine::Preferences::SetInt("PlayedTimes", count);
        GentleOffer::Save();  // the last match's result, kept with the replay count
    }

    std::string path = kLevelPathPrefix + std::to_string(level);
    auto tmpl = LoadLevelTemplate(path);
    if (!tmpl) {
        // Levels beyond the shipped ones replay the fallback level; a shipped one that is
        // missing, unreadable or damaged is an install fault worth naming, the tutorial's most
        // of all (the player would never see it).
        if (level <= kShippedLevels || engine::Assets::Exists(path))
            engine::Log::Error("LevelManager: " + std::string(level == 1 ? "the tutorial, " : "") +
                               "level " + std::to_string(level) + " cannot be played: " +
                               tmpl.error() + "; playing " + kFallbackLevel + " instead");
        tmpl = LoadLevelTemplate(kFallbackLevel);
    }
    if (!tmpl) {
        engine::Log::Error("LevelManager: the fallback level is unusable: " + tmpl.error());
        return;
    }
    engine::GameObject* object = engine::Instantiate(tmpl.value(), &transform());
    object->transform().SetLocalPosition(engine::Vector3(0.f));
    placed_ = object;
}

Difficulty LevelManager::GetDifficulty() {
    GameManager& gm = GameManager::Get();
    int castle = gm.enemyCastleLevel;
    if (castle >= 1 && castle <= 8) difficulty = kDifficultyByCastleLevel[castle - 1];
    AdjustArrowCount();
    AdjustAITurnTime();
    return static_cast<Difficulty>(difficulty);
}

// Arrows per shot of each opponent archer: the preset's.
void LevelManager::AdjustArrowCount() {
    if (const AISettings* preset = PresetOf(difficulty)) arrowCount = preset->arrowsPerArcher;
    GlobalSettings::Edit().AIArcherArrowCount = arrowCount;
}

void LevelManager::AdjustAITurnTime() {
    if (const AISettings* preset = PresetOf(difficulty)) aiTurnTime = preset->arrowShootDelay;
    // The opponent's input reads its turn time from the scene's settings; without them there
    // is no one to tell.
    GlobalSettings& gs = GlobalSettings::Edit();
    gs.AIChangeTurnDuration = aiTurnTime;
    gs.standartAIChangeTurnDuration = aiTurnTime;
}

}  // namespace game
