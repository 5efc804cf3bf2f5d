/*
 * Plays one clip on the joints below a component's object, loading it when first needed. Play,
 * AverageDuration and LateUpdate all go through Ready, which turns the clip path into a loaded
 * clip and passes it to SetClip to be bound. While playing, each LateUpdate then adds the frame's
 * time and applies a freshly sampled pose.
 */
#include "platform/animation/clip_player.h"

#include "platform/animation/animation_files.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/shown_place.h"

namespace ks
{

void ClipPlayer::SetClip(std::shared_ptr<const AnimationClip> value)
{
    loaded = std::move(value);
    loadFailed = false;
    // Binding only adds joints to a layout, so without a new one the joints of the previous clip
    // would remain in it.
    layout = PoseLayout{};
    binding.clear();
    if (loaded != nullptr)
    {
        binding = layout.Bind(*loaded);
        joints.Bind(GetTransform(), layout, ShownPlace(*this));
        pose.reserve(joints.Rest().size());
    }
}

void ClipPlayer::Play()
{
    // Loads the clip if need be; without one, the playing state and time stay as they were.
    if (Ready() == nullptr)
    {
        return;
    }
    time = 0.0f;
    playing = true;
}

float ClipPlayer::AverageDuration()
{
    const AnimationClip* current = Ready();
    return current != nullptr ? current->Length() : 0.0f;
}

void ClipPlayer::Awake()
{
    if (playOnAwake)
    {
        Play();
    }
}

void ClipPlayer::LateUpdate()
{
    const AnimationClip* current = Ready();
    if (!playing || current == nullptr)
    {
        return;
    }
    time += Time::DeltaTime();
    // Starts again from rest each frame, so that channels the clip does not key hold their rest
    // values.
    pose = joints.Rest();
    current->Sample(time, binding, pose);
    joints.Apply(pose);
    // Tested after Apply, so the frame that passes the end is still posed.
    if (!current->Looping() && time >= current->Length())
    {
        playing = false;
    }
}

const AnimationClip* ClipPlayer::Ready()
{
    if (loaded == nullptr && !loadFailed && !clip.empty())
    {
        std::string error;
        auto file = AnimationFiles::LoadClip(clip, &error);
        if (file == nullptr)
        {
            // Remembered so that later frames neither try the file again nor repeat the error;
            // SetClip clears it.
            loadFailed = true;
            Debug::LogError(ShownPlace(*this) + ": field \"clip\": " + error);
            return nullptr;
        }
        SetClip(std::move(file));
    }
    return loaded.get();
}

void Describe(Fields<ClipPlayer>& fields)
{
    fields.Field("clip", &ClipPlayer::clip)
        .Field("playOnAwake", &ClipPlayer::playOnAwake)
        .Operation("Play", &ClipPlayer::Play)
        .Operation("Stop", &ClipPlayer::Stop);
}

static const ComponentType<ClipPlayer> CLIP_PLAYER_COMPONENT("ClipPlayer");

}  // namespace ks
