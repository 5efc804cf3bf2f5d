#include "platform/engine/validate.h"

#include <algorithm>
#include <set>

#include "platform/audio/sound.h"
#include "platform/animation/animation_files.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/shown_place.h"
#include "platform/physics/layers.h"

namespace ks
{

namespace
{

// Paths come back relative to root, with forward slashes, and sorted, so the order of faults does
// not hang on the directory's iteration order. A filesystem error ends the walk and leaves what
// was found so far.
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

// Every clip and controller file on its own: a broken one is a fault even
// before a figure plays it (they are loaded only when first needed).
void CheckAnimationFiles(const std::filesystem::path& root, std::vector<std::string>& faults)
{
    for (const std::string& path : FilesWithExtension(root, ".clip"))
    {
        std::string error;
        if (AnimationFiles::LoadClip(path, &error) == nullptr)
        {
            faults.push_back(error);
        }
    }
    for (const std::string& path : FilesWithExtension(root, ".controller"))
    {
        std::string error;
        if (AnimationFiles::LoadController(path, &error) == nullptr)
        {
            faults.push_back(error);
        }
    }
}

// The controllers and clips that the animators and clip players of a built
// file name: a missing one would leave a figure standing still. Each missing
// path is reported once, at its first referrer (a template's fault would
// otherwise repeat in every scene that places it); a file that exists but
// is broken is reported by CheckAnimationFiles.
class AnimationReferences
{
public:
    explicit AnimationReferences(std::vector<std::string>& faultList) : faults(faultList) {}

    void Check(const SceneObject& built, const std::string& shown)
    {
        for (const Animator* animator : built.GetComponentsInChildren<Animator>(true))
        {
            Check(*animator, shown, "controller", animator->controller,
                  [](const std::string& path, std::string& error)
                  { return AnimationFiles::LoadController(path, &error) != nullptr; });
        }
        for (const ClipPlayer* player : built.GetComponentsInChildren<ClipPlayer>(true))
        {
            Check(*player, shown, "clip", player->clip,
                  [](const std::string& path, std::string& error)
                  { return AnimationFiles::LoadClip(path, &error) != nullptr; });
        }
    }

private:
    template <class Load>
    void Check(const Component& component, const std::string& shown, std::string_view field,
               const std::string& path, Load&& load)
    {
        std::string error;
        if (path.empty() || reported.contains(path) || load(path, error))
        {
            return;
        }
        reported.insert(path);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(Resources::Root() / path, ignored))
        {
            return;
        }
        faults.push_back(ShownPlaceIn(shown, component) + ": field \"" + std::string(field) +
                         "\": " + error);
    }

    std::vector<std::string>& faults;
    std::set<std::string, std::less<>> reported;
};

// The layer table every layer name in the game is looked up in; without it
// every mask is empty and nothing collides.
void CheckPhysicsLayers(std::vector<std::string>& faults)
{
    constexpr const char* LAYERS_FILE = "resources/physics_layers.json";
    PhysicsLayers layers;
    std::string error;
    if (!layers.Load(Resources::Root() / LAYERS_FILE, Resources::ShownPath(LAYERS_FILE), error))
    {
        faults.push_back(error);
    }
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

    AnimationReferences animationReferences(faults);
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
        animationReferences.Check(*built, Resources::ShownPath(path));
        Destroy(*built);
    }
    for (const std::string& path : FilesWithExtension(root, SceneFiles::EXTENSION))
    {
        std::string error;
        std::vector<SceneObject*> roots;
        const bool built = SceneFiles::BuildScene(path, held, roots, error);
        if (!built)
        {
            faults.push_back(error);
        }
        for (SceneObject* made : roots)
        {
            if (built)
            {
                animationReferences.Check(*made, Resources::ShownPath(path));
            }
            Destroy(*made);
        }
    }
    CheckAnimationFiles(root, faults);
    CheckPhysicsLayers(faults);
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
