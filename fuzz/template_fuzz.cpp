// The template loader: any bytes as a template file (which may name itself
// or others) either build one object tree or fail with one message.
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::AssetsFolder& assets = fuzz::Assets();
    assets.Write("templates/Fuzz.template", data, size);
    // Templates are cached by path; a new root forgets them.
    ks::Resources::SetRoot(assets.Path());
    ks::Engine engine;
    ks::Scene& scratch = engine.Scenes().CreateScene("Fuzz");
    std::string error;
    const ks::Template source = ks::Template::Load("templates/Fuzz.template", error);
    ks::SceneObject* built =
        source ? ks::SceneFiles::BuildTemplate(source, {.scene = &scratch, .deferLifecycle = true}, error)
               : nullptr;
    if ((built != nullptr) == !error.empty())
    {
        std::abort();
    }
    if (built != nullptr)
    {
        ks::Destroy(*built);
    }
    engine.FlushDestruction();
    return 0;
}
