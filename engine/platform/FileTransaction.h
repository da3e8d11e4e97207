#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SaveJob;

// Files of one folder that must change together. While a transaction is open, Write stages
// the files instead of writing them; Commit writes them all:
//   1. the journal "save.journal" (every staged file's new bytes) is written and renamed into
//      place: from here on the change counts as made;
//   2. each file is written over its old one (temporary file, flush, rename);
//   3. the journal is removed.
// A kill before step 1 completes leaves every old file; after it, the next start (Recover)
// writes the files again from the journal. Either way no mix of old and new is ever read.
// One transaction is open at a time; a nested one joins the outer. Commit hands the staged
// files to the save writer (SaveWriter.h), which writes them at once or on a thread of its own.
class FileTransaction {
  public:
    static constexpr const char* kJournalName = "save.journal";

    FileTransaction();
    ~FileTransaction();  // commits what is still staged
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // Hands the staged files to the save writer. False (logged) when they did not or will not
    // reach the disk: either nothing changed (the journal could not be written) or the journal
    // stays in place and the next start finishes the change from it. Nothing must be saved in
    // this folder for the rest of the run after a false, or a later write could land beside
    // files the journal is still to replace. A writer of its own thread also reports a failure
    // later (CheckSaves). A journal that cannot be removed after every file was written is no
    // failure: the files are whole, and the next transaction replaces the journal before it
    // changes any file.
    [[nodiscard]] bool Commit();
    // Said in the log as the writing of this transaction begins (the state its files hold).
    static void Note(const std::string& text);

    // The steps of Commit, on whichever thread writes: the journal, each file, the journal's
    // removal. False (logged) when a step failed or a test seam stopped it.
    [[nodiscard]] static bool WriteJob(const SaveJob& job);

    // Drops what the open transaction staged (a file of it could not be made): its Commit
    // writes nothing and returns false, and so does a nested one's.
    void Abort();
    // Whether this object opened the transaction (a nested one joins it).
    bool outer() const { return outer_; }

    // Writes `path` now, or stages it when a transaction is open.
    [[nodiscard]] static bool Write(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool open();

    // At the start, with the folder locked: finishes a transaction whose journal is in place,
    // and removes temporary files a killed writer left behind. False (logged) when the journal's
    // files could not be written: the journal then stays, and nothing may be saved this run.
    static bool Recover(const std::string& folder);

    // Test seam: Commit stops after this many of its steps (the journal, each file, the journal's
    // removal), as a kill at that moment would; -1 runs them all. Both seams are read as a
    // transaction commits, so a write still under way on the writer's thread keeps its own.
    static inline int stopAfterStep = -1;
    // Test seam: step N of Commit (1 the journal, then each file, then the journal's removal)
    // fails as a full disk would, and the process carries on; -1 fails none.
    static inline int failAtStep = -1;

    // The journal's text form, and reading it back (false when it is not a whole journal).
    struct Entry {
        std::string name;  // a file name inside the folder
        std::vector<uint8_t> bytes;
    };
    static std::vector<uint8_t> EncodeJournal(const std::vector<Entry>& entries);
    [[nodiscard]] static bool DecodeJournal(const std::vector<uint8_t>& bytes,
                                            std::vector<Entry>& out);

  private:
    bool outer_ = false;
};

// The files of one committed transaction, as the writer takes them.
struct SaveJob {
    std::string folder;
    std::vector<FileTransaction::Entry> entries;
    std::string note;  // logged as its writing begins
    int stopAfterStep = -1;
    int failAtStep = -1;
    // A file that stands alone (the preferences) is written over its old one with no journal,
    // and its failure stops no saving; joined with a save, it is written in that transaction.
    bool journaled = true;
};

}  // namespace engine
