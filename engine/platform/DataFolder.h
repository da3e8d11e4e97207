#pragma once

#include <functional>
#include <string>

namespace engine {

// The one folder where the game keeps what it saves: --data-dir, else $KEEPFALL_DATA_DIR, else
// $XDG_DATA_HOME/keepfall, else ~/.local/share/keepfall. One game at a time uses a folder: Init
// takes a lock on it ("keepfall.lock", holding the process id) for the life of the process.
class DataFolder {
  public:
    enum class State {
        Usable,    // progress is saved here
        Unusable,  // not a folder, or one the game cannot write
        InUse,     // another running game holds the lock
    };
    // Picks the folder (an empty override means: look at the environment), creates it, checks
    // that files can be written there and takes the lock. When any of that fails, nothing is
    // saved for the rest of the run and `problem()` says why, naming the folder.
    static State Init(const std::string& overridePath = "");
    static const std::string& path();  // without a trailing slash
    static std::string Resolve(const std::string& overridePath);

    static State state();
    static bool savingEnabled();
    static const std::string& problem();
    // Plays on without writing to the folder (a second game the player chose to run anyway).
    static void DisableSaving(const std::string& why);
    // Nothing is written while suspended (a replay plays a match again); Resume lets saving
    // go on as it was. Unlike DisableSaving, this says nothing to the player.
    static void SuspendSaving(bool suspended);
    // A save that was begun could not be written: nothing more is saved this run (the folder
    // keeps what the next start reads whole), `problem()` says why and the listener is told
    // once (the window shows a notice; a headless run stops with an error).
    static void SavingFailed(const std::string& why);
    static bool savingFailed();
    static inline std::function<void(const std::string&)> onSavingFailed;
    // Gives up the lock (tests; a second Init releases the previous folder's lock itself).
    static void Release();
    // The process id written in the folder's lock file, or 0.
    static long LockHolder(const std::string& folder);
};

}  // namespace engine
