// Linked into test suites that drive the GL driver. Its JIT-compiled code
// leaks a few bytes from frames the leak checker cannot name, so no
// suppression can match them; every other AddressSanitizer check stays on.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
