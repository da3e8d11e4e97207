// Every input kept in fuzz/regressions/<target>/ (crashes the fuzzers found, now fixed) and
// every seed in fuzz/corpus/<target>/ runs through its target; a fault fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/Targets.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzInputs, KeptInputsAndSeedsRunThroughTheirTargets) {
    fuzz::Prepare();
    int ran = 0;
    for (const char* kind : {"regressions", "corpus"})
        for (const fuzz::Target& t : fuzz::kTargets) {
            fs::path dir = fs::path(KEEPFALL_FUZZ_DIR) / kind / t.name;
            if (!fs::is_directory(dir)) continue;
            for (const auto& f : fs::directory_iterator(dir)) {
                if (!f.is_regular_file()) continue;
                std::ifstream in(f.path(), std::ios::binary);
                std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
                SCOPED_TRACE(f.path().string());
                EXPECT_EQ(t.run(bytes.data(), bytes.size()), 0);
                ++ran;
            }
        }
    // The seed corpora are in the tree; finding none means the folder moved.
    EXPECT_GT(ran, 10);
}

}  // namespace
