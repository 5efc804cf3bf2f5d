// AnimatorPlayback: one figure's run through an AnimatorController. It
// holds the parameter values, the playing state and its time, and the
// cross-fade from the state before; Advance moves time on and takes the
// first transition whose conditions hold; Evaluate produces the pose.
// The Animator component wraps one; tests drive it directly.
//
//     ks::AnimatorPlayback playback(controller);
//     playback.SetBool("Run", true);
//     playback.Advance(1.0f / 60.0f);      // Idle -> Run begins to blend in
//     playback.Evaluate(rest, pose);
//
// Rules:
// - transitions are tested after time moves on in Advance, from any state
//   first, then from the playing state, in authored order; the first whose
//   conditions all hold (and, with atEnd, whose clip has played once
//   through) starts a cross-fade to its state; a transition to the state
//   already playing is skipped;
// - Play(state) starts that state from its beginning at once, cross-fading
//   over the controller's play blend time, even when it is the state
//   playing now;
// - a cross-fade started during another one fades from the state that was
//   fading in; the older state is dropped.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/pose.h"

namespace ks
{

class AnimatorPlayback
{
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *controller; }
    // Every joint any of the controller's clips moves.
    const PoseLayout& Layout() const { return layout; }

    // False (and nothing changes) when the controller has no such state.
    bool Play(std::string_view state);
    // False when the controller has no such parameter.
    bool SetBool(std::string_view parameter, bool value);
    // None when the controller has no such parameter.
    std::optional<bool> GetBool(std::string_view parameter) const;

    // Game time; a negative or NaN step counts as 0.
    void Advance(float deltaTime);

    std::size_t CurrentState() const { return current.state; }
    std::string_view CurrentStateName() const;
    // Seconds the current state has played (scaled by its speed).
    float StateTime() const { return current.time; }
    bool InTransition() const { return fading.has_value(); }
    // How far the current state has faded in, 0..1 (1 when not fading).
    float BlendWeight() const;

    // The pose now: rest with every channel the playing clips key replaced.
    // rest has one entry per joint of Layout().
    void Evaluate(const JointPose& rest, JointPose& out) const;

private:
    struct Playing
    {
        std::size_t state = 0;
        float time = 0.0f;
    };

    void StartFade(std::size_t state, float blendTime);
    bool Holds(const AnimatorController::Link& link) const;
    void SampleState(const Playing& playing, JointPose& pose) const;

    std::shared_ptr<const AnimatorController> controller;
    PoseLayout layout;
    std::vector<ClipBinding> bindings;  // one per state
    std::vector<bool> values;
    Playing current;
    std::optional<Playing> fading;  // the state fading out
    float fadeTime = 0.0f;
    float fadeDuration = 0.0f;
    mutable JointPose scratch;
};

}  // namespace ks
