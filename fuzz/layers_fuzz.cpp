// The physics layer table: any text either becomes a table or one message,
// and a failed parse keeps the table as it was.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/physics/layers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ks::PhysicsLayers layers;
    std::string error;
    const bool parsed =
        layers.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (parsed != error.empty())
    {
        std::abort();
    }
    if (!parsed && layers.IndexOf("Default") != 0)
    {
        std::abort();
    }
    return 0;
}
