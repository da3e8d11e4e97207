#pragma once

namespace engine::web {

// Writes the data folder through to the browser's persistent storage (IndexedDB) now. The
// folder is mounted and read back before main by Storage.js; every finished atomic write
// calls this, so a save is kept even when the tab is closed right after it.
void PersistDataFolder();

}  // namespace engine::web
