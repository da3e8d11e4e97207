// One libFuzzer program per target: KEEPFALL_FUZZ_TARGET names the entry point.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    return fuzz::KEEPFALL_FUZZ_TARGET(data, size);
}
