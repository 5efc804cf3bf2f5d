/*
 * Answers each time query from the current engine's TimeState, so game code needs no engine at
 * hand; without an engine, SetTimeScale does nothing.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine.h"

namespace ks::Time
{
namespace
{

// Read when there is no engine: times and the frame count are 0, the scale is 1.
const TimeState STOPPED;

const TimeState& Now()
{
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->GetTime() : STOPPED;
}

}  // namespace

float DeltaTime()
{
    return Now().deltaTime;
}

float UnscaledDeltaTime()
{
    return Now().unscaledDeltaTime;
}

double GameTime()
{
    return Now().gameTime;
}

double UnscaledTime()
{
    return Now().unscaledTime;
}

std::uint64_t FrameCount()
{
    return Now().frameCount;
}

float TimeScale()
{
    return Now().timeScale;
}

void SetTimeScale(float scale)
{
    if (Engine* engine = Engine::Current())
    {
        engine->SetTimeScale(scale);
    }
}

}  // namespace ks::Time
