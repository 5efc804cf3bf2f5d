// The engine's keeper of running routines (routine.h). Components start and
// stop routines through their own StartRoutine / StopRoutine; the engine
// calls ResumeDue once per frame in the routine step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

namespace ks
{

class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step of routine at once. owner identifies whose routine
    // it is for StopAll; ownerName goes into the log line of a failure.
    RoutineHandle Start(Routine routine, const void* owner, std::string ownerName);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);

    // Resumes, in start order, every routine whose wait is over in frame
    // `frame` at game time `gameTime`. Routines started or re-suspended
    // during this call wait for a later frame.
    void ResumeDue(std::uint64_t frame, double gameTime);

    // The frame and game time of the current moment, read by the waits.
    void SetClock(std::uint64_t frame, double gameTime);
    std::uint64_t Frame() const { return currentFrame; }
    double GameTime() const { return currentTime; }

    std::size_t RunningCount() const;

private:
    void Step(RoutineRun& run);
    void StopRun(RoutineRun& run);
    void Compact();

    // unique_ptr: a routine's state must not move while its coroutine runs.
    std::vector<std::unique_ptr<RoutineRun>> entries;
    std::uint64_t nextId = 1;
    std::uint64_t currentFrame = 0;
    double currentTime = 0.0;
    int resuming = 0;
};

}  // namespace ks
