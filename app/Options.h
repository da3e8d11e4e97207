#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/render/Quality.h"

// What the command line asks of one run of the game.
struct Options {
    bool headless = false;
    int frames = -1;  // stop after this many frames; -1: run until quit
    bool seedGiven = false;
    uint64_t seed = 0;
    std::string dataDir;
    std::string inputScript;
    std::string screenshot;
    int width = 540;
    int height = 960;
    int fps = 60;
    bool autoplay = false;
    bool testScene = false;  // open the renderer's test scene instead of the game
    int matches = 1;
    float skill = 0.7f;  // the bot's, from 0 to 1
    engine::Quality quality = engine::Quality::High;
    std::vector<std::string> command;  // a subcommand and its arguments ("save show FILE")
};

engine::Result<Options> ParseOptions(int argc, char** argv);
const char* UsageText();
