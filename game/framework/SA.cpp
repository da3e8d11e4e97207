/*
 * Keeps the state the whole app shares (settings, save record, whether a match is running) and
 * offers helpers for scenes, haptics, colours and names. Settings load first, because they decide
 * whether the save file is read at all. A match runs from StartGame to EndGame, which clears the
 * running flag, reports the result, counts and saves a win, and opens the closing panel last.
 */
#include "game/framework/SA.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/Haptics.h"
#include "game/framework/Manager.h"
#include "game/framework/RecordFile.h"

namespace game::framework {

std::string SA::savePath() {
    return engine::DataFolder::path() + "/save.data";
}

void SA::LoadAll() {
    LoadSettings();
    if (Settings.loadSettings.loadSaveData) {
        if (!SaveData) SaveData = framework::SaveData{};
        LoadData();
    } else {
        SaveData = framework::SaveData{};
    }
}

void SA::LoadSettings() {
    Settings = SettingsData::Load();
    SDKData = framework::SDKData::Load();
    TextStyleData = framework::TextStyleData::Load();
}

void SA::SetFrameRate() {
    vSyncCount = 0;
    targetFrameRate = 60;
}

void SA::LoadScene(int sceneIndex) {
    engine::SceneManager::LoadScene(sceneIndex);
}

void SA::LoadScene() {
    int next = engine::SceneManager::activeSceneIndex() + 1;
    // On the last scene there is no next one, so the current scene is loaded again.
    if (!engine::SceneManager::Has(next)) next = engine::SceneManager::activeSceneIndex();
    engine::SceneManager::LoadScene(next);
}

void SA::LoadData() {
    std::string path = savePath();
    auto read = ReadRecordFile(path);
    // Success without a record means there is no file yet, so no warning is due. A failed read and
    // a record that doesn't convert both end at the warning below.
    if (read && !read.value()) {
        SaveData = framework::SaveData{};
        return;
    }
    std::string why = read ? "" : read.error();
    if (read) {
        auto d = framework::SaveData::FromRecord(*read.value());
        if (d) {
            SaveData = d.value();
            return;
        }
        why = d.error();
    }
    // Play on with a new record; the file is kept aside before anything saves over it.
    engine::Log::Warning("SA: cannot read the save \"" + path + "\": " + why +
                         "; starting from a new save record");
    SaveData = framework::SaveData{};
}

bool SA::Save() {
    if (!Settings.loadSettings.loadSaveData) return true;  // this app keeps no record
    return SaveTogether([] {
        // A file that still converts to a save record is replaced directly; WriteRecordFile copies
        // any other aside first.
        return WriteRecordFile(savePath(), saveData().ToRecord(), [](const auto& r) {
            return framework::SaveData::FromRecord(r).ok();
        });
    });
}

framework::SaveData& SA::saveData() {
    // Callers get a record even before loading, but LoadAll replaces it, so changes made that
    // early are lost.
    if (!SaveData) SaveData = framework::SaveData{};
    return *SaveData;
}

bool SA::IsGame() {
    return isGame_;
}

void SA::SetIsGame(bool value) {
    isGame_ = value;
    engine::Log::Info(value ? "SA: IsGame set true" : "SA: IsGame set false");
}

void SA::StartGame(bool openPanel) {
    // A second start during a match must not open the game panel again.
    if (IsGame()) {
        engine::Log::Info("SA: Game already started");
        return;
    }
    SetIsGame(true);
    if (openPanel)
        if (Manager* m = Manager::manager.get()) m->GamePanel();
}

void SA::EndGame(bool win, bool openPanel) {
    SetIsGame(false);
    // Runs after the flag is cleared, so the handler sees the match as over, but before the win is
    // counted in the save record.
    if (onMatchResult) onMatchResult(win);
    Manager* m = Manager::manager.get();
    if (win) {
        saveData().CountWin();
        Save();
        if (openPanel && m) m->WinPanel();
    } else if (openPanel && m) {
        m->LosePanel();
    }
}

void SA::ReloadScene(int sceneIndex) {
    if (fadeToBlack) {
        // The fade decides when the load happens, perhaps after this call has returned, so the
        // index is captured by copy.
        fadeToBlack([sceneIndex] { engine::SceneManager::LoadScene(sceneIndex); });
        return;
    }
    engine::SceneManager::LoadScene(sceneIndex);
}

void SA::PlayHaptic(HapticTypes type) {
    if (!Settings.otherSettings.haptics) return;
    // A value outside the patterns (a bad cast from data) plays nothing.
    int i = static_cast<int>(type);
    // None is the upper limit, so a pattern numbered after it would be silenced.
    bool known = i >= 0 && i <= static_cast<int>(HapticTypes::None);
    engine::services::Haptics::Play(known ? type : HapticTypes::None);
}

engine::Routine SA::Timer(float seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (action) action();
}

engine::Vector4 SA::HSVToRGB(float h, float s, float v, float alpha) {
    // Hue wraps; saturation and value are taken as given within 0..1.
    h = h - std::floor(h);
    // c is the gap between the strongest and weakest channel, x the middle channel, and m below
    // lifts all three to the wanted value. Hue 1/12 at full s and v gives hp 0.5, c 1, x 0.5 and m
    // 0: red 1, green 0.5, blue 0.
    float c = v * s;
    float hp = h * 6.f;
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    // A tiny negative hue can round to exactly 1 when wrapped, making hp 6; the remainder brings
    // it back to the first sector.
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, alpha};
}

engine::Vector4 SA::HSVToRGB360(float h, float s, float v, float alpha) {
    // Hue is in degrees and the rest, alpha included, in percent: 30, 100, 100, 100 gives an
    // opaque orange.
    return HSVToRGB(h / 360.f, s / 100.f, v / 100.f, alpha / 100.f);
}

std::string SA::GetHierachyPath(const engine::GameObject& object) {
    std::vector<const std::string*> names;
    // Collects names from the object up to its root, so they are joined in reverse below, giving
    // "root/child/object".
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        names.push_back(&t->gameObject().name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

float SA::CameraScale() {
    engine::Log::Error(
        "SA: Don't calculate camera position with SA.CameraScale(). Instead just add FOVScaler "
        "into your Camera.");
    // A factor of 1 leaves whatever a caller multiplies by it unchanged.
    return 1.f;
}

// Clears memory only: the file on disk stays, and record changes not yet given to Save are lost.
// Both callbacks go too, so they must be set again afterwards.
void SA::Reset() {
    SaveData.reset();
    Init = nullptr;
    Settings = SettingsData{};
    SDKData = framework::SDKData{};
    TextStyleData = framework::TextStyleData{};
    targetFrameRate = -1;
    vSyncCount = 1;
    isGame_ = false;
    fadeToBlack = nullptr;
    onMatchResult = nullptr;
}

}  // namespace game::framework
