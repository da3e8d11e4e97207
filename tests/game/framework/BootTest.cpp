/*
 * Runs the start of the app from the loader scene to the game scene and measures when each stage
 * happens. Tests that need other app settings write them into a copied asset folder before
 * StartApp(), which loads the loader scene and sets the mark that elapsed() counts from. Frames
 * are then stepped, while the bar, the load, the fade and the log tell how far the start has come.
 * The last two tests call SA::LoadSettings() directly and look only at what is read and logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/ui/Image.h"
#include "game/framework/AsyncLoad.h"
#include "game/framework/BootFixture.h"
#include "game/framework/Initialize.h"
#include "game/framework/LoadFillBar.h"
#include "game/framework/SDKData.h"
#include "game/framework/TextStyleData.h"

namespace {

using namespace game::framework;

// Boots with a settings asset written for the test.
class Boot : public BootTest {
  protected:
    // Call it before StartApp(). It also leaves the previous root in oldRoot_, which tells
    // TearDown() that there is a root to put back.
    void UseSettings(const std::string& json) {
        // A copy of the shipped assets with these app settings.
        oldRoot_ = engine::Assets::root();
        assets_ = std::filesystem::path(dataDir) / "assets";
        std::filesystem::create_directories(assets_);
        std::filesystem::copy(oldRoot_, assets_, std::filesystem::copy_options::recursive);
        // Opening the stream empties any settings file that came with the copy. The temporary
        // closes at the end of the statement, so the text is on disk before the root is switched.
        std::ofstream(assets_ / "settings" / "SettingsData.json") << json;
        engine::Assets::SetRoot(assets_.string());
    }
    // The asset root is shared by the whole process, so a test that switched it has to restore it
    // for the next. An empty oldRoot_ means it was not switched.
    void TearDown() override {
        if (!oldRoot_.empty()) engine::Assets::SetRoot(oldRoot_);
        BootTest::TearDown();
    }
    void StartApp() {
        engine::SceneManager::LoadScene(content::kLoaderScene);
        MarkStart();
    }
    // Nothing is checked here, so assert that loadFillBar is set before calling it.
    engine::ui::Image* Fill() { return LoadFillBar::loadFillBar->fillImage; }
    std::filesystem::path assets_;
    std::string oldRoot_;
};

TEST_F(Boot, LoadingScreenBarFillsInAboutOnePointTwoSixSecondsThenTheGameOpens) {
    engine::LogCapture log;
    StartApp();
    Step();
    ASSERT_TRUE(LoadFillBar::loadFillBar);
    // The bar starts 0.1 s in and is full when 0.5 t^3 reaches 1: t = 2^(1/3) = 1.26 s.
    float full = 0.1f + std::cbrt(2.f);
    // This is 1.26 s, and the bar starts 0.1 s in, so it has run for about 1.17 s: 0.5 * 1.17^3 is
    // about 0.8, between the two bounds below.
    Simulate(full - 0.1f);
    EXPECT_LT(Fill()->fillAmount, 1.f);
    EXPECT_GT(Fill()->fillAmount, 0.6f);
    EXPECT_FALSE(log.Contains("LoadBarFinished()"));
    Simulate(0.1f);
    EXPECT_EQ(Fill()->fillAmount, 1.f);
    EXPECT_EQ(log.Count("LoadBarFinished()"), 1);
    EXPECT_TRUE(log.Contains("StartLoad()"));
    EXPECT_TRUE(log.Contains("SA: Loading direct"));
    EXPECT_FALSE(InGameScene());  // behind the fade to black
    ASSERT_TRUE(StepUntil(InGameScene, 0.5f));
    // At the 60 frames a second that StepUntil() counts with, 0.06 s is between three and four
    // frames, which leaves room for stages that begin a frame late.
    EXPECT_NEAR(elapsed(), full + SA::Settings.otherSettings.fadeTime, 0.06f);
}

TEST_F(Boot, BlackStyleFinishesTheBarAtOnceAndLoadsAQuarterSecondIn) {
    UseSettings(R"({"loadSettings": {"loadSaveData": true, "loadingType": 0, "loadingStyle": 0}})");
    engine::LogCapture log;
    StartApp();
    Step();
    ASSERT_TRUE(LoadFillBar::loadFillBar);
    Simulate(0.12f);
    EXPECT_FALSE(LoadFillBar::loadFillBar->enabled());  // finished at 0.1 s, without filling
    EXPECT_FALSE(log.Contains("StartLoad()"));
    EXPECT_EQ(LoadScript::_loadOperation, 1);  // the quarter-second delay is still open
    // The black cover is on.
    bool coverOn = false;
    // coverOn stays false when no object has this name, so a missing cover fails the test just as
    // a disabled one does.
    for (auto* img : engine::FindObjectsOfType<engine::ui::Image>())
        if (img->gameObject().name == "Black Cover") coverOn = img->enabled();
    EXPECT_TRUE(coverOn);
    // With the 0.12 s above this makes 0.27 s, just past the quarter second: the delay is over and
    // the fade has only begun.
    Simulate(0.15f);
    EXPECT_EQ(LoadScript::_loadOperation, 0);
    EXPECT_TRUE(FadeScript::fadeScript->animate);  // fading to black before the load
    ASSERT_TRUE(StepUntil(InGameScene, 0.6f));
    EXPECT_NEAR(elapsed(), 0.25f + SA::Settings.otherSettings.fadeTime, 0.06f);
}

TEST_F(Boot, AsyncLoadHoldsTheSceneUntilTheBarIsFull) {
    UseSettings(R"({"loadSettings": {"loadSaveData": true, "loadingType": 1, "loadingStyle": 1}})");
    engine::LogCapture log;
    StartApp();
    Step();
    EXPECT_TRUE(log.Contains("SA: Loading async"));
    auto* async = engine::FindObjectOfType<AsyncLoad>();
    ASSERT_NE(async, nullptr);
    // The background load starts after the fade from black and stops at 0.9 (progress 1).
    ASSERT_TRUE(StepUntil([] { return LoadScript::loadProgress == 1.f; }, 1.f));
    // The load has gone as far as it may, and this flag being off is what keeps the game scene
    // from opening.
    EXPECT_FALSE(async->operation()->allowSceneActivation);
    EXPECT_FALSE(InGameScene());
    // The bar fills only from then on, and the scene opens after it and the fade to black.
    float barStart = elapsed();
    ASSERT_TRUE(StepUntil(InGameScene, 3.f));
    // Counted from barStart, so the time of the fade from black and of the background load is left
    // out.
    EXPECT_NEAR(elapsed() - barStart, std::cbrt(2.f) + SA::Settings.otherSettings.fadeTime, 0.1f);
    // StepUntil() returns as soon as the scene index has changed, so a Step() added before this
    // line would break the check.
    EXPECT_TRUE(gm() && gm()->prepared() == false);  // prepares on its first frame
    Step(2);
    EXPECT_TRUE(gm()->prepared());
}

TEST_F(Boot, AsyncWithTheBlackStyleStillOpensTheGame) {
    // Loading ends at 0.25 s, before the fade from black that starts the background load.
    UseSettings(R"({"loadSettings": {"loadSaveData": true, "loadingType": 1, "loadingStyle": 0}})");
    StartApp();
    // If the end of loading were lost because it comes before the background load starts, the
    // scene would not open and this would run out of time.
    ASSERT_TRUE(StepUntil(InGameScene, 2.f));
    Step(2);
    EXPECT_TRUE(gm()->prepared());
}

TEST_F(Boot, WithoutAFillImageTheBarTakesNoPart) {
    engine::LogCapture log;
    // Takes the place of the loader scene that the fixture registered under the same index.
    engine::SceneManager::Register(content::kLoaderScene, "Bare loader", [] {
        engine::GameObject::Create("Initialize")->AddComponent<Initialize>();
        engine::GameObject::Create("Bar")->AddComponent<LoadFillBar>();  // no fillImage
    });
    StartApp();
    // No frame has been stepped yet, so the message has to come while the scene is being loaded.
    EXPECT_TRUE(log.Contains("SA: Set fillImage in Load Scene."));
    ASSERT_TRUE(StepUntil(InGameScene, 1.f));
    EXPECT_NEAR(elapsed(), 0.25f, 0.05f);  // no fade object here: the load is immediate
}

TEST_F(Boot, AFailedSocialStartIsLoggedAndTheGameGoesOn) {
    engine::services::Social::FailNextInit(true);
    engine::LogCapture log;
    StartApp();
    ASSERT_TRUE(StepUntil(InGameScene, 3.f));
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(engine::services::Social::activationCount(), 0);
}

TEST_F(Boot, MalformedSettingsAssetsAreNamedAndDefaultsUsed) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // Each row holds one fault, from text that is not JSON to a single field of a wrong type or
    // range. The message is the part of the log line that must point to it.
    const Case cases[] = {
        {"SettingsData", "{ not json", "settings/SettingsData"},
        {"SettingsData", R"([1, 2])", "should be a JSON object"},
        {"SettingsData", R"({"loadSettings": {"loadingType": 5}})", "loadingType"},
        {"SettingsData", R"({"otherSettings": {"fadeTime": "slow"}})", "fadeTime"},
        {"SDKData", R"({"socialAppName": 3})", "socialAppName"},
        {"TextStyleData", R"({"styles": 4})", "styles"},
    };
    auto dir = std::filesystem::path(dataDir) / "assets" / "settings";
    std::filesystem::create_directories(dir);
    // UseSettings() is not used because the folder must hold nothing but the file of the row;
    // saving the root here still lets TearDown() restore it.
    oldRoot_ = engine::Assets::root();
    engine::Assets::SetRoot((std::filesystem::path(dataDir) / "assets").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears away the file of the row before, which would otherwise add its own messages.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (std::string(c.file) + ".json")) << c.text;
        engine::LogCapture log;
        SA::LoadSettings();
        EXPECT_TRUE(log.Contains(c.message));
        // The same defaults are expected after each row, so a refused value that stuck, such as
        // loadingType 5, would fail here.
        EXPECT_EQ(SA::Settings.loadSettings.loadingType, LoadingType::directly);
        EXPECT_EQ(SA::Settings.otherSettings.fadeTime, 0.375f);
        EXPECT_EQ(SA::SDKData.socialAppName, "Keepfall");
        EXPECT_TRUE(SA::TextStyleData.styles.empty());
    }
    // Absent assets are the defaults, silently.
    std::filesystem::remove_all(dir);
    engine::LogCapture quiet;
    SA::LoadSettings();
    EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(Boot, TheShippedSettingsAssetsReadCleanly) {
    engine::LogCapture log;
    SA::LoadSettings();
    // Each logged line becomes a failure of its own, so one run shows all the complaints about the
    // assets.
    for (auto& l : log.lines)
        ADD_FAILURE() << l.message;
    EXPECT_EQ(SA::Settings.loadSettings.loadingStyle, LoadingStyle::loadingScreen);
    EXPECT_FALSE(SA::TextStyleData.styles.empty());
}

}  // namespace
