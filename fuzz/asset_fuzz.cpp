// The settings-asset loader: any bytes as a .asset file load as one asset of
// a registered type or fail with one message.
#include <string>

#include "fuzz_input.h"
#include "platform/engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::AssetsFolder& assets = fuzz::Assets();
    assets.Write("resources/Fuzz.asset", data, size);
    ks::Resources::SetRoot(assets.Path());
    std::string error;
    (void)ks::Resources::Check("Fuzz.asset", error);
    return 0;
}
