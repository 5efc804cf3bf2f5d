/*
 * Seeds a preference store with a level's starting progress, then starts an engine loading
 * "Loading" against it.
 */
#include "app/session/level_play.h"

#include "game/game_root.h"
#include "platform/engine/scene_file.h"

namespace app
{

CurrentProgress::CurrentProgress(const LevelStart& start)
{
    ks::PreferenceStore::SetCurrent(&store);
    store.WriteInt("Level", start.level);
    store.WriteInt("CharacterLevel", start.progress.characterLevel);
    store.WriteInt("Exp", start.progress.exp);
    if (!start.savedBicycle.empty())
    {
        store.WriteText(GameRoot::SAVED_BICYCLE_KEY, start.savedBicycle);
    }
}

CurrentProgress::~CurrentProgress()
{
    ks::PreferenceStore::SetCurrent(nullptr);
}

// The member order matters: progress, declared before engine, is built first and destroyed after
// it, so the engine's constructor and destructor both run with the store current.
LevelPlay::LevelPlay(const LevelStart& start) : progress(start)
{
    ks::SceneFiles::Install(engine.Scenes());
    engine.Scenes().LoadSceneAsync("Loading");
}

}  // namespace app
