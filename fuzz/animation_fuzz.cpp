// Clips and controllers: the first byte picks which one the rest is; a
// controller may name the clip, which is the same bytes. Either loads whole
// or fails with one message.
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "platform/animation/animation_files.h"
#include "platform/engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    fuzz::AssetsFolder& assets = fuzz::Assets();
    const bool controller = (data[0] & 1) != 0;
    assets.Write(controller ? "animations/fuzz.controller" : "animations/fuzz.clip", data + 1, size - 1);
    if (controller)
    {
        assets.Write("animations/fuzz.clip", data + 1, size - 1);
    }
    // Files are cached by path; a new root forgets them.
    ks::Resources::SetRoot(assets.Path());
    std::string error;
    const bool loaded = controller
                            ? ks::AnimationFiles::LoadController("animations/fuzz.controller", &error) != nullptr
                            : ks::AnimationFiles::LoadClip("animations/fuzz.clip", &error) != nullptr;
    if (loaded == !error.empty())
    {
        std::abort();
    }
    return 0;
}
