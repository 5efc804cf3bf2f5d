// The steps of one engine frame, in the order Engine::Step runs them. Other
// subsystems plug into the steps the engine does not do itself (input,
// collision, tweens, render) with Engine::AddFrameHook; a hook on a step the
// engine does do runs right after the engine's own work of that step.
#pragma once

namespace ks
{

enum class FramePhase
{
    Input,       // 1: input sampled
    Collision,   // 2: trigger pairs found, OnTriggerEnter / OnTriggerExit
    Async,       // 3: async continuations resume
    Start,       // 4: Start of components enabled since the last frame
    Update,      // 5: Update, in scene order
    Routines,    // 6: frame-stepped routines resume
    Tweens,      // 7: tweens advance
    LateUpdate,  // 8: LateUpdate, in scene order (then its hooks: the camera brain)
    EndOfFrame,  // 9: deferred destruction, then finished scene loads
    Render,      // 10: world, interface
};

inline constexpr int FRAME_PHASE_COUNT = 10;

}  // namespace ks
