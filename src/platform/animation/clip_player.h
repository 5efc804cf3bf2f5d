// ClipPlayer: the animation clip player. It plays one authored clip, its
// default clip, on the joints below its object: a one-shot motion such as
// the getaway car's pick-up or the spike strip unrolling.
//
//     auto& player = spikes.AddComponent<ks::ClipPlayer>();
//     player.clip = "animations/spike_strip.clip";
//     player.Play();
//     co_await ks::Delay(static_cast<int>(player.AverageDuration() * 1000));
//
// Like the Animator it advances and poses in its LateUpdate (frame step 8).
// A clip that does not loop stops at its last pose; a looping one plays
// until Stop(). Play() again starts over. A clip file that cannot be loaded
// is one error in the log; the player then does nothing and its length is 0.
#pragma once

#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/animation/joint_binding.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"

namespace ks
{

class ClipPlayer : public Component
{
public:
    // The default clip's file, by path inside the assets folder.
    std::string clip;
    bool playOnAwake = false;

    // Uses this clip instead of the file.
    void SetClip(std::shared_ptr<const AnimationClip> value);

    void Play();
    // Stops where it is; the joints keep their pose.
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    // Seconds played since Play.
    float PlayTime() const { return time; }
    // The default clip's length in seconds; 0 without a clip.
    float AverageDuration();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    const AnimationClip* Ready();

    std::shared_ptr<const AnimationClip> loaded;
    PoseLayout layout;
    ClipBinding binding;
    JointBinding joints;
    JointPose pose;
    float time = 0.0f;
    bool playing = false;
    bool loadFailed = false;
};

void Describe(Fields<ClipPlayer>& fields);

}  // namespace ks
