// Animator: plays an animation controller (animator_controller.h) on the
// jointed figure below its object. Game code plays states by name and sets
// bool parameters; the controller's transitions and cross-fades do the rest.
//
//     auto& animator = thief.AddComponent<ks::Animator>();
//     animator.controller = "animations/thief.controller";
//     animator.SetBool("Run", true);
//     animator.Play("Riding");
//
// Timing: every animator advances by the frame's game time and poses its
// joints in its LateUpdate (frame step 8), after Update, routines and tweens
// have set this frame's parameters, so what they set shows in the same
// frame. The joints are the children named by the clips' paths, found once,
// when the controller is first needed (see docs/animation.md for the
// figures' joint names).
//
// Faults: a controller file that cannot be loaded is one error in the log
// (the animator then does nothing); an unknown state or parameter is a
// warning naming the object, the controller and the name, and changes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/animation/animator_playback.h"
#include "platform/animation/joint_binding.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"

namespace ks
{

class Animator : public Component
{
public:
    // The controller file, by path inside the assets folder.
    std::string controller;

    // Uses this controller instead of the file (tests, generated figures).
    void SetController(std::shared_ptr<const AnimatorController> value);
    // True once a controller is loaded and running.
    bool HasController();

    void Play(std::string_view state);
    void SetBool(std::string_view parameter, bool value);
    // False for a parameter the controller does not have (with a warning).
    bool GetBool(std::string_view parameter);
    // The playing state's name; empty without a controller.
    std::string_view CurrentState();
    bool IsInTransition();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    AnimatorPlayback* Ready();
    std::string Owner() const;

    std::optional<AnimatorPlayback> playback;
    JointBinding joints;
    JointPose pose;
    bool loadFailed = false;
};

void Describe(Fields<Animator>& fields);

}  // namespace ks
