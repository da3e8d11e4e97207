// The display stack (D-Bus, the GL driver it loads and unloads) keeps allocations for the life
// of the process, so leak checks are off for the window suite; every headless suite keeps them.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
