#pragma once

#include <cstddef>
#include <cstdint>

// Entry points of the fuzz targets. Each takes one input as libFuzzer hands it over and returns
// 0; a broken property (a record that does not read back as written) traps, so the fuzzer keeps
// the input. The same functions run the saved crash inputs as regression tests.
namespace fuzz {

int SaveRecord(const uint8_t* data, size_t size);   // save reader + the record round trip
int JsonAssets(const uint8_t* data, size_t size);   // the JSON loader over every asset kind
int Preferences(const uint8_t* data, size_t size);  // prefs.json
int InputScript(const uint8_t* data, size_t size);  // the input-script parser
int SaveJournal(const uint8_t* data, size_t size);  // the match-end save journal

struct Target {
    const char* name;  // the folder of its corpus and regressions
    int (*run)(const uint8_t*, size_t);
};
inline constexpr Target kTargets[] = {{"save_record", SaveRecord},
                                      {"json_assets", JsonAssets},
                                      {"preferences", Preferences},
                                      {"input_script", InputScript},
                                      {"save_journal", SaveJournal}};

// Quiet logs and a scratch data folder that nothing is saved into.
void Prepare();

}  // namespace fuzz
