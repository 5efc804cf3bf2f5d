// Mesa's llvmpipe keeps a few small allocations of the code it compiles for
// our shaders until the process ends, from frames the leak checker cannot
// name, so it cannot be told to pass over just those. Leak checking is
// therefore off for the rendered tests only; every other suite keeps it.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}
