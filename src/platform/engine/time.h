// Time as game code reads it, for the current engine (Engine::Current()).
// All values are frozen for the length of a frame.
//
//     position += velocity * ks::Time::DeltaTime();
//
// DeltaTime is the frame's step times the time scale; UnscaledDeltaTime the
// step itself. Headless runs step by a fixed amount (1/60 s unless told);
// play passes the real frame time, which the engine clamps to at most 1/15 s
// (a negative or NaN frame time counts as 0). GameTime is the scaled time
// since the engine began, counting the current frame's step; FrameCount is 1
// in the first frame. While the engine is paused (Engine::SetPaused)
// DeltaTime reads 0 and GameTime stands; UnscaledDeltaTime and FrameCount go
// on. With no engine every value reads 0.
#pragma once

#include <cstdint>

namespace ks
{

struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    std::uint64_t frameCount = 0;
};

namespace Time
{
float DeltaTime();
float UnscaledDeltaTime();
double GameTime();
double UnscaledTime();
std::uint64_t FrameCount();
float TimeScale();
// Scales DeltaTime and GameTime from the next frame on; negative counts as 0.
void SetTimeScale(float scale);
}  // namespace Time

}  // namespace ks
