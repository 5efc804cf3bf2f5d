// The scene loader: any bytes as a scene file either build a scene or fail
// with one message, leaving nothing behind.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::AssetsFolder& assets = fuzz::Assets();
    assets.Write("scenes/Fuzz.scene", data, size);
    ks::Engine engine;
    ks::Scene& scratch = engine.Scenes().CreateScene("Fuzz");
    std::vector<ks::SceneObject*> roots;
    std::string error;
    const bool built = ks::SceneFiles::BuildScene("scenes/Fuzz.scene", {.scene = &scratch, .deferLifecycle = true},
                                                  roots, error);
    if (built == !error.empty())
    {
        std::abort();
    }
    for (ks::SceneObject* root : roots)
    {
        ks::Destroy(*root);
    }
    engine.FlushDestruction();
    return 0;
}
