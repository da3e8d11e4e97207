/*
 * Takes saves as jobs and writes them through FileTransaction, either at once in the caller or on
 * a thread that merges the waiting ones. Saves() gives the one installed writer, and SaveFile
 * wraps a single file as a job for it. When a journaled job fails in the background, the reason is
 * held until CheckSaves fetches it and reports it through DataFolder; the writer refuses further
 * saves until Reset.
 */
#include "engine/platform/SaveWriter.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace engine {

namespace {

// Writes inside Submit, so nothing is left waiting between calls: Flush has nothing to do, and
// Unwritten and TakeFailure have nothing to give.
class SynchronousWriter final : public SaveWriter {
  public:
    bool Submit(SaveJob job) override {
        ++submitted_;
        // After a failed journaled job the write is skipped altogether; a failed job without a
        // journal does not block later ones.
        const bool ok = !failed_ && FileTransaction::WriteJob(job);
        ++finished_;
        // The caller tells the player (its Commit returns false): nothing is kept to tell later.
        if (!ok && job.journaled) failed_ = true;
        return ok;
    }
    void Flush() override {}
    std::optional<std::vector<uint8_t>> Unwritten(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    uint64_t submitted() override { return submitted_; }
    uint64_t finished() override { return finished_; }
    std::optional<std::string> TakeFailure() override { return std::nullopt; }
    void Reset() override { failed_ = false; }

  private:
    uint64_t submitted_ = 0, finished_ = 0;
    bool failed_ = false;
};

#ifndef __EMSCRIPTEN__
// The result points into the job, so it holds only while the job stays alive and unchanged;
// Unwritten copies the bytes under its lock.
const std::vector<uint8_t>* Find(const SaveJob& job, const std::string& folder,
                                 const std::string& name) {
    if (job.folder != folder) return nullptr;
    for (const auto& e : job.entries)
        if (e.name == name) return &e.bytes;
    return nullptr;
}

// The later save's files replace the earlier's; the earlier's other files stay in the job.
void Join(SaveJob& into, SaveJob&& later) {
    // A waiting job with a=old and b=1, joined by one with a=new and c=2, ends up with a=new, b=1
    // and c=2.
    for (auto& e : later.entries) {
        bool found = false;
        for (auto& have : into.entries)
            if (have.name == e.name) {
                have.bytes = std::move(e.bytes);
                found = true;
                break;
            }
        if (!found) into.entries.push_back(std::move(e));
    }
    if (!later.note.empty()) into.note = std::move(later.note);
    // One journaled part makes the whole job journaled, so a plain file that joined it shares its
    // fate when the write fails.
    into.journaled = into.journaled || later.journaled;
    // A later job without a journal leaves these two settings of the waiting job alone.
    if (later.journaled) {
        into.stopAfterStep = later.stopAfterStep;
        into.failAtStep = later.failAtStep;
    }
}

// One save written at a time; the next waits beside it, and whatever is saved meanwhile joins
// the waiting one, so a burst of saves costs two writes, not one each.
class BackgroundWriter final : public SaveWriter {
  public:
    BackgroundWriter() : thread_([this] { Run(); }) {}
    ~BackgroundWriter() override {
        {
            // Changed under the lock, so the thread cannot test its condition just before the
            // change and then miss the wake-up.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();  // writes what is waiting first
    }

    bool Submit(SaveJob job) override {
        {
            std::unique_lock lock(m_);
            if (failed_) return false;
            ++submitted_;
            // Only the waiting job may be joined: the one in writing_ is being read by the thread
            // without the lock.
            if (waiting_ && waiting_->folder == job.folder) {
                Join(*waiting_, std::move(job));
            } else if (waiting_) {
                // Saves of another folder are not joined: that one is written first.
                idle_.wait(lock, [&] { return !waiting_; });
                // The wait gave up the lock, so the write under way may have failed in the
                // meantime.
                if (failed_) return false;
                waiting_ = std::make_shared<SaveJob>(std::move(job));
            } else {
                waiting_ = std::make_shared<SaveJob>(std::move(job));
            }
            // Number of the last save in the waiting job: when saves 4, 5 and 6 are joined it is
            // 6, and writing that job moves finished_ straight to 6.
            waitingSeq_ = submitted_;
        }
        wake_.notify_all();
        return true;
    }

    void Flush() override {
        std::unique_lock lock(m_);
        // Both must be empty, since writing_ stays set while the disk work runs unlocked.
        idle_.wait(lock, [&] { return !waiting_ && !writing_; });
    }

    std::optional<std::vector<uint8_t>> Unwritten(const std::string& folder,
                                                  const std::string& name) override {
        std::lock_guard lock(m_);
        // The waiting save is the later one.
        for (const SaveJob* job : {static_cast<const SaveJob*>(waiting_.get()), writing_.get()})
            if (job)
                if (const auto* bytes = Find(*job, folder, name)) return *bytes;
        return std::nullopt;
    }

    uint64_t submitted() override {
        std::lock_guard lock(m_);
        return submitted_;
    }
    uint64_t finished() override {
        std::lock_guard lock(m_);
        return finished_;
    }
    std::optional<std::string> TakeFailure() override {
        std::lock_guard lock(m_);
        auto why = std::move(failure_);
        // A moved-from optional still counts as holding a value, so this reset is what makes a
        // failure told only once.
        failure_.reset();
        return why;
    }
    void Reset() override {
        std::unique_lock lock(m_);
        // Waits first, or a write still under way could set failed_ again after it was cleared.
        idle_.wait(lock, [&] { return !waiting_ && !writing_; });
        failed_ = false;
        failure_.reset();
    }

  private:
    void Run() {
        std::unique_lock lock(m_);
        while (true) {
            wake_.wait(lock, [&] { return stop_ || waiting_; });
            // Reached only on a stop with nothing waiting, so the last job is written before the
            // thread ends.
            if (!waiting_) return;
            // From here a new Submit starts a fresh waiting job, while Unwritten still finds these
            // bytes in writing_.
            writing_ = std::move(waiting_);
            waiting_.reset();
            const uint64_t seq = waitingSeq_;
            // A second owner, which keeps the job alive for the messages after writing_ is
            // cleared.
            std::shared_ptr<const SaveJob> job = writing_;
            // The disk work runs without the lock, so saves can be queued meanwhile.
            lock.unlock();
            if (gBeforeSaveWrite) gBeforeSaveWrite(*job);
            const bool ok = FileTransaction::WriteJob(*job);
            const std::string why = ok ? std::string() : LastWriteError();
            lock.lock();
            writing_.reset();
            // A failed save counts as finished too, so waiting for its number does come to an end.
            finished_ = seq;
            if (!ok && !job->journaled)
                Log::Warning("\"" + job->folder + "/" + job->entries.front().name +
                             "\" was not saved; the file keeps its last contents");
            if (!ok && job->journaled) {
                // Nothing more is written in the run: the journal may still be due to replace
                // files, and the player is told at the next check.
                failed_ = true;
                if (!failure_) failure_ = why;
                // The save already accepted behind the failed one is dropped unwritten, and its
                // number counts as finished.
                if (waiting_) {
                    waiting_.reset();
                    finished_ = waitingSeq_;
                }
            }
            idle_.notify_all();
        }
    }

    std::mutex m_;
    // wake_ tells the thread of work or a stop; idle_ tells waiting callers that a job is done.
    std::condition_variable wake_, idle_;
    std::shared_ptr<SaveJob> waiting_;
    std::shared_ptr<const SaveJob> writing_;
    uint64_t submitted_ = 0, finished_ = 0, waitingSeq_ = 0;
    bool failed_ = false, stop_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;  // last: started once the rest is made
};
#endif

std::unique_ptr<SaveWriter>& Current() {
    // Made at first use, so Saves() works before any writer is installed.
    static std::unique_ptr<SaveWriter> w = MakeSynchronousSaveWriter();
    return w;
}

}  // namespace

std::unique_ptr<SaveWriter> MakeSynchronousSaveWriter() {
    return std::make_unique<SynchronousWriter>();
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<SaveWriter> MakeBackgroundSaveWriter() {
    return std::make_unique<BackgroundWriter>();
}
#endif

SaveWriter& Saves() {
    return *Current();
}

void UseSaveWriter(std::unique_ptr<SaveWriter> writer) {
    // The old writer must be emptied and checked before the swap; afterwards CheckSaves would ask
    // the new one, and a failure would go untold.
    FinishSaves();
    Current() = writer ? std::move(writer) : MakeSynchronousSaveWriter();
}

void ReportFailedSave(const std::string& why) {
    if (!DataFolder::savingEnabled()) return;  // said already, or nothing is saved anyway
    DataFolder::SavingFailed("progress cannot be saved in \"" + DataFolder::path() + "\"" +
                             (why.empty() ? std::string() : " (" + why + ")") +
                             "; the game plays on, but nothing more is saved until it is "
                             "started again");
}

void CheckSaves() {
    if (auto why = Saves().TakeFailure()) ReportFailedSave(*why);
}

void FinishSaves() {
    // Flush comes first, because a write still under way could fail after the check.
    Saves().Flush();
    CheckSaves();
}

namespace {
std::pair<std::string, std::string> Split(const std::string& path) {
    std::filesystem::path p(path);
    // "saves/a.json" gives "saves" and "a.json", and a bare "a.json" gets the folder ".". Folders
    // are compared as text, so UnwrittenSave finds a file only under the folder spelling it was
    // saved with.
    return {p.has_parent_path() ? p.parent_path().string() : std::string("."),
            p.filename().string()};
}
}  // namespace

std::optional<std::vector<uint8_t>> UnwrittenSave(const std::string& path) {
    auto [folder, name] = Split(path);
    return Saves().Unwritten(folder, name);
}

bool SaveFile(const std::string& path, const std::string& text) {
    auto [folder, name] = Split(path);
    SaveJob job;
    job.folder = std::move(folder);
    job.entries.push_back({std::move(name), std::vector<uint8_t>(text.begin(), text.end())});
    // On its own, such a job that fails is only warned about and does not stop later saves.
    job.journaled = false;
    return Saves().Submit(std::move(job));
}

}  // namespace engine
