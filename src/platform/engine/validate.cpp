#include "platform/engine/validate.h"

#include <algorithm>

#include "platform/audio/sound.h"
#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"

namespace ks
{

namespace
{

std::vector<std::string> FilesWithExtension(const std::filesystem::path& root,
                                            std::string_view extension)
{
    std::vector<std::string> files;
    std::error_code failure;
    for (auto it = std::filesystem::recursive_directory_iterator(root, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure))
    {
        if (it->path().extension() == extension)
        {
            files.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> ValidateAssets(const std::filesystem::path& root)
{
    std::vector<std::string> faults;
    if (!std::filesystem::is_directory(root))
    {
        faults.push_back(root.generic_string() + ": no such assets directory");
        return faults;
    }
    // The store writes its faults to the error log as it meets them; here
    // they are returned instead, so the log is held for the run.
    LogCapture quiet;
    Resources::SetRoot(root);
    for (const std::string& path : Resources::AssetPaths())
    {
        std::string error;
        if (!Resources::Check(path, error))
        {
            faults.push_back(error);
        }
    }

    for (const std::string& path : FilesWithExtension(root, SoundFiles::EXTENSION))
    {
        std::string error;
        if (!SoundFiles::Load(path, &error))
        {
            faults.push_back(error);
        }
    }

    Engine engine;
    Scene& scratch = engine.Scenes().CreateScene("Validation");
    const BuildTarget held{.scene = &scratch, .deferLifecycle = true};
    for (const std::string& path : FilesWithExtension(root, Template::EXTENSION))
    {
        std::string error;
        const Template source = Template::Load(path, error);
        SceneObject* built = source ? SceneFiles::BuildTemplate(source, held, error) : nullptr;
        if (built == nullptr)
        {
            faults.push_back(error);
            continue;
        }
        Destroy(*built);
    }
    for (const std::string& path : FilesWithExtension(root, SceneFiles::EXTENSION))
    {
        std::string error;
        std::vector<SceneObject*> roots;
        if (!SceneFiles::BuildScene(path, held, roots, error))
        {
            faults.push_back(error);
        }
        for (SceneObject* made : roots)
        {
            Destroy(*made);
        }
    }
    engine.FlushDestruction();
    // Anything else written meanwhile (an engine's own complaint) is a fault too.
    for (const std::string& line : quiet.Texts(LogChannel::Error))
    {
        if (std::find(faults.begin(), faults.end(), line) == faults.end())
        {
            faults.push_back(line);
        }
    }
    return faults;
}

}  // namespace ks
