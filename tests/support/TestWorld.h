#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "support/ResetStatics.h"

// A fresh world with its own empty data folder, stepped with a fixed frame time. Class-wide
// statics are reset before and after each test (ResetClassStatics); fixtures add none of
// their own resets.
class TestWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        world.reset();  // a test that sets up again ends its old world first
        auto base =
            std::filesystem::temp_directory_path() /
            ("keepfall-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(base);
        dataDir = base.string();
        ResetClassStatics();
        engine::DataFolder::Init(dataDir);
        engine::Preferences::Unload();
        engine::Random::InitState(1);
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        ResetClassStatics();
        engine::Preferences::Unload();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i)
            world->Frame(dt);
    }
    // Steps frames of `dt` until `seconds` of real time have passed.
    void Simulate(float seconds, float dt = 1.f / 60.f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
    engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return world->Create(name, parent);
    }

    std::unique_ptr<engine::World> world;
    std::string dataDir;

  private:
    static inline int counter_ = 0;
};
