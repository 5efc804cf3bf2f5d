/*
 * Finds the thief and runner stages among the loaded scenes by their interfaces, searching again
 * on every call instead of keeping a reference that a scene unload would invalidate.
 */
#include "game/runner_stage.h"
#include "game/stage_finder.h"
#include "game/thief_stage.h"
#include "platform/engine/singleton_asset.h"

namespace
{

template <class I>
I& FindStage(const char* what)
{
    I* stage = FindFirstImplementing<I>();
    if (stage == nullptr)
    {
        throw ks::NullReferenceError(std::string("no ") + what + " in the loaded scenes");
    }
    return *stage;
}

}  // namespace

ThiefStage& ThiefStage::Instance()
{
    return FindStage<ThiefStage>("thief stage");
}

RunnerStage& RunnerStage::Instance()
{
    return FindStage<RunnerStage>("runner stage");
}
