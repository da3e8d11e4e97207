#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileTransaction.h"

namespace engine {

// Where committed saves go to disk. The synchronous form writes each one before Submit returns
// (the browser, which has no threads, and the default); the background form writes on a thread
// of its own, so a frame never waits for the disk. Either keeps the transaction's journal, its
// flushes and renames, so a kill at any moment leaves what the next start reads whole.
class SaveWriter {
  public:
    virtual ~SaveWriter() = default;
    // Takes a committed save. False when it is known now that it does not reach the disk: the
    // synchronous form's write failed, or an earlier write failed (nothing is saved after one
    // until the next data folder). A save handed over while another is waiting joins it: the
    // later bytes of a file replace the earlier, and both are written in one transaction.
    [[nodiscard]] virtual bool Submit(SaveJob job) = 0;
    // Waits until every save handed over is written or has failed.
    virtual void Flush() = 0;
    // The bytes handed over for `folder`/`name` and not yet written: what the game reads back.
    virtual std::optional<std::vector<uint8_t>> Unwritten(const std::string& folder,
                                                          const std::string& name) = 0;
    // Saves handed over so far, and of them the ones done (written or failed): a save is done
    // once finished() reaches the submitted() that followed it.
    virtual uint64_t submitted() = 0;
    virtual uint64_t finished() = 0;
    // Why a write failed, told once; nothing when none has since the last call.
    virtual std::optional<std::string> TakeFailure() = 0;
    // A new data folder: waits for the writes under way and takes saves again after a failure.
    virtual void Reset() = 0;
};

std::unique_ptr<SaveWriter> MakeSynchronousSaveWriter();
#ifndef __EMSCRIPTEN__
std::unique_ptr<SaveWriter> MakeBackgroundSaveWriter();
#endif

// The writer every save goes through (synchronous until another is installed).
SaveWriter& Saves();
// Installs `writer` after the one in use has written everything it was handed.
void UseSaveWriter(std::unique_ptr<SaveWriter> writer);

// On the main thread, each frame and at a quit: a write that failed on the writer's thread is
// told to the player (DataFolder::SavingFailed) and saving stops.
void CheckSaves();
// Waits for every save handed over, then checks them (a quit, a change of data folder).
void FinishSaves();
// Tells the player that a save could not be written, once, and stops saving this run.
void ReportFailedSave(const std::string& why);
// The bytes of `path` the writer holds and has not written yet, if any.
std::optional<std::vector<uint8_t>> UnwrittenSave(const std::string& path);
// Hands one file that stands alone (no journal) to the writer: false when it was not written
// (the synchronous form) or not taken.
[[nodiscard]] bool SaveFile(const std::string& path, const std::string& text);

// Test seam: called on the background writer's thread before it writes each save (a test holds
// it there to queue saves behind one under way). Set and cleared while the writer is idle.
inline std::function<void(const SaveJob&)> gBeforeSaveWrite;

}  // namespace engine
