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
    std::string audioLog;  // one line per sound cue played
    bool mute = false;
    int width = 540;
    int height = 960;
    bool windowGiven = false;
    int fps = 60;
    bool autoplay = false;
    bool profile = false;    // print per-system frame times at the end
    bool testScene = false;  // open the renderer's test scene instead of the game
    int matches = 1;
    bool noSave = false;     // play without writing to the data folder
    bool debugKeys = false;  // the development keys that change a match
    float skill = 0.7f;      // the bot's, from 0 to 1
    // How the bot spends its coins between matches: 0 the cheapest upgrade, 1 what the shop's
    // hint points at, 2 the castle whenever it can (AutoPlayer::Shopper).
    int shopper = 0;
    // A level run: every match plays this level (1-based) and the player's progress is left
    // alone; 0 plays on from the saved progress.
    int level = 0;
    // Upgrade levels for a level run (0: the data folder's); checked against the tuning's
    // maximums when the run starts.
    int upgradeCastle = 0, upgradeHealth = 0, upgradeArrows = 0;
    engine::Quality quality = engine::Quality::High;
    bool qualityGiven = false;  // --quality holds over the player's saved setting
    // --challenge gentle|standard|fierce holds over the player's saved challenge (and is not
    // saved); empty: the saved one.
    std::string challenge;
    std::vector<std::string> command;  // a subcommand and its arguments ("save show FILE")

    // Replays.
    bool matchesGiven = false;  // with an input script, --matches replays matches
    std::string recordInput;    // write the run's pointer and key events here as an input script
    bool printHash = false;     // a plain headless run ends with a line holding the state hash
    std::string replay;         // a kept match to show in the window
};

engine::Result<Options> ParseOptions(int argc, char** argv);
const char* UsageText();
