/*
 * Sets the asset root, installs scene file loading, then requests the authored props scene.
 */
#include "app/demos/props_demo.h"

#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"

namespace app
{

void LoadPropsDemo(ks::Engine& engine)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    ks::SceneFiles::Install(engine.Scenes());
    engine.Scenes().LoadSceneAsync(PROPS_DEMO_SCENE);
}

}  // namespace app
