#pragma once

#include "content/MatchReplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/Quality.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Social.h"
#include "engine/time/Time.h"
#include "game/core/Challenge.h"
#include "game/core/DebugKeys.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"
#include "game/core/Pace.h"
#include "game/framework/AnimationPopupList.h"
#include "game/framework/EventScript.h"
#include "game/framework/LoadScript.h"
#include "game/framework/PlayerSettings.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "game/framework/UIGradientScript.h"
#include "game/hud/Cards.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIMoveManager.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/InputManager.h"

// Puts every class-wide static that a test can change back to its value at program start:
// the app save record, the loader's progress, the match and HUD seams (empty: a test connects
// what it needs, or calls content::WireMatch), the platform's input, the time scale, the sound
// configuration, the player's settings and the game's class-wide flags. The screen size is left
// alone: in a windowed suite it is the open window's, so a headless fixture that sizes the screen
// resets it (engine::Screen::Reset).
// TestWorld calls it before each test and after it; a fixture that does not derive from TestWorld
// calls it in its own SetUp and TearDown. A new static that tests touch gets its reset here, not in
// a fixture.
inline void ResetClassStatics() {
    namespace fw = game::framework;
    // Saves are written at once, as before any test installed the background writer.
    engine::UseSaveWriter(nullptr);
    engine::gBeforeSaveWrite = nullptr;
    fw::SA::Reset();
    game::SaveSystem::Forget();
    engine::DataFolder::onSavingFailed = nullptr;
    fw::LoadScript::Reset();
    fw::EventScript::debug_ = true;
    fw::UIGradientScript::gradientTextures.clear();
    fw::AnimationPopupList::breakPoints.clear();
    game::GameManager::seams = {};
    game::MatchStats::current = {};
    game::ChallengeSetting::Unload();
    game::Cards::scr = nullptr;
    game::UIMoveManager::scr = nullptr;
    game::Arrow::activateRoof = nullptr;
    game::InputManager::debugKeys = {};
    game::DebugKeys::enabled = false;  // a test that presses them turns them on
    game::InputManager::IsGameStarted = false;
    game::Tutorial::seams = {};
    engine::services::Social::Reset();
    engine::SceneManager::Reset();
    engine::Input::Reset();
    engine::Time::timeScale = 1.f;
    // Sound, the player's settings and what they set: as a first launch without options.
    engine::audio::AudioSystem::Configure({});
    fw::PlayerSettings::Unload();
    engine::RenderQuality::Reset();
    engine::services::Haptics::SetEnabled(true);
    engine::services::Analytics::SetMuted(false);
    game::MatchPace::doubled = game::MatchPace::automatic = false;
    content::replay::Reset();
}
