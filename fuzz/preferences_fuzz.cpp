// The preference reader: any bytes as prefs.json give values, skipped keys
// or one fault, never a crash; whatever it keeps writes back and reads the
// same.
#include <cstdlib>
#include <string_view>

#include "platform/storage/preference_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ks::ParsedPreferences parsed =
        ks::ParsePreferences(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.fault.empty() && !parsed.values.empty())
    {
        std::abort();  // a fault means nothing of the file is used
    }
    const ks::ParsedPreferences again = ks::ParsePreferences(ks::SerializePreferences(parsed.values));
    if (!again.fault.empty() || !again.skipped.empty() || again.values.size() != parsed.values.size())
    {
        std::abort();
    }
    return 0;
}
