// FindFirstImplementing<I>(): the first live component of the loaded scenes
// (scene order) that implements the interface I, or null. The game root
// reaches the stage roots through such interfaces (thief_stage.h,
// runner_stage.h), so it needs neither stage's code to run.
//
//     if (ThiefStage* stage = FindFirstImplementing<ThiefStage>()) { ... }
#pragma once

#include "platform/engine.h"

template <class I>
I* FindFirstImplementing()
{
    ks::Engine* engine = ks::Engine::Current();
    if (engine == nullptr)
    {
        return nullptr;
    }
    for (ks::Component* component : engine->FindAllOfType<ks::Component>())
    {
        if (auto* found = dynamic_cast<I*>(component);
            found != nullptr && component->IsActiveAndEnabled())
        {
            return found;
        }
    }
    return nullptr;
}
