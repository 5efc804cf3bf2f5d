// Shared by the async tests: a current scheduler stepped at a fixed frame
// time, and a marker that counts the coroutine frames still alive.
#pragma once

#include "platform/async.h"

namespace ks::testing
{

class AsyncFrames
{
public:
    explicit AsyncFrames(double frameSeconds = 1.0 / 60.0) : step(frameSeconds) {}

    // One frame: its number goes up, then the async step runs at its time.
    // The time is a running sum of steps, as a game clock keeps it.
    void Step()
    {
        ++frame;
        time += step;
        scheduler.Resume(time);
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            Step();
        }
    }

    AsyncScheduler scheduler;
    AsyncScheduler::CurrentScope current{&scheduler};
    double step;
    double time = 0.0;
    int frame = 0;
};

// Lives in a coroutine frame; the count tells whether frames were freed.
class FrameMarker
{
public:
    explicit FrameMarker(int& liveCount) : count(liveCount) { ++count; }
    FrameMarker(const FrameMarker&) = delete;
    FrameMarker& operator=(const FrameMarker&) = delete;
    ~FrameMarker() { --count; }

private:
    int& count;
};

}  // namespace ks::testing
