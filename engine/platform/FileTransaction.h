#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Files of one folder that must change together. While a transaction is open, Write stages
// the files instead of writing them; Commit writes them all:
//   1. the journal "save.journal" (every staged file's new bytes) is written and renamed into
//      place: from here on the change counts as made;
//   2. each file is written over its old one (temporary file, flush, rename);
//   3. the journal is removed.
// A kill before step 1 completes leaves every old file; after it, the next start (Recover)
// writes the files again from the journal. Either way no mix of old and new is ever read.
// One transaction is open at a time; a nested one joins the outer.
class FileTransaction {
  public:
    static constexpr const char* kJournalName = "save.journal";

    FileTransaction();
    ~FileTransaction();  // commits what is still staged
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // False (logged) when the change was not made; the old files then stand.
    [[nodiscard]] bool Commit();

    // Writes `path` now, or stages it when a transaction is open.
    [[nodiscard]] static bool Write(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool open();

    // At the start, with the folder locked: finishes a transaction whose journal is in place,
    // and removes temporary files a killed writer left behind.
    static void Recover(const std::string& folder);

    // Test seam: Commit stops after this many of its steps (the journal, each file, the journal's
    // removal), as a kill at that moment would; -1 runs them all.
    static inline int stopAfterStep = -1;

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

}  // namespace engine
