#pragma once

#include <string>

namespace engine::web {

// Writes the data folder through to the browser's persistent storage (IndexedDB) now. The
// folder is mounted and read back before main by Storage.js; SyncFolder calls this wherever
// the desktop flushes the folder (every finished atomic write, rename and removal), so a save
// is kept even when the tab is closed right after it.
void PersistDataFolder();

// Why this visit cannot keep progress in the browser's storage (it cannot be read, or another
// tab has the game open and keeps it), or empty when it can.
std::string DataFolderProblem();

// Tells the player, in the page's notice (which they can close, over no part of the field),
// that this visit keeps no progress; `why` is the data folder's problem.
void ShowSaveProblem(const std::string& why);

}  // namespace engine::web
