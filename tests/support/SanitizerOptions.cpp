// Built into every test executable of a sanitizer build: the options and the suppression files,
// so that a plain ctest in that build folder runs as CI does. Options in the environment
// (ASAN_OPTIONS, ...) are read after these and win.

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:strict_init_order=1:check_initialization_order=1";
}

const char* __lsan_default_options()
{
    return "suppressions=" TESSALY_SUPPRESSIONS_DIR "/lsan.supp:print_suppressions=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" TESSALY_SUPPRESSIONS_DIR "/ubsan.supp";
}

const char* __tsan_default_options()
{
    return "second_deadlock_stack=1:history_size=4:suppressions=" TESSALY_SUPPRESSIONS_DIR "/tsan.supp";
}

} // extern "C"
