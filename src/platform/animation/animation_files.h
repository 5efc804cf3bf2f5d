// Animation files: clips (`.clip`) and controllers (`.controller`), JSON
// files under assets/animations/. AnimationFiles loads them by their path
// inside the assets folder (ks::Resources::Root(), resources.h) and keeps
// each one loaded until that folder changes, shared by every figure that
// plays it; a controller loads the clips it names (paths relative to its
// own folder) with it.
//
//     std::string error;
//     auto thief = ks::AnimationFiles::LoadController("animations/thief.controller", &error);
//     if (!thief) { ks::Debug::LogError(error); }
//
// A clip file:
//
//     {"name": "Walk", "looping": true, "length": 1.0,
//      "tracks": [{"path": "Hips/LeftLeg", "channel": "eulerAngles",
//                  "keys": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]], [1, [30, 0, 0]]]}]}
//
// channel is "position", "eulerAngles", "rotation" (keys are Euler degrees
// [x, y, z] or a quaternion [x, y, z, w], turned along the shorter arc) or
// "scale"; "interpolation" is "Smooth" (the default: the curve passes each key
// with the slope its neighbours give, wrapping round in a looping clip),
// "Linear" or "Step". docs/animation.md shows a controller file.
//
// A file that cannot be read, does not parse or holds a fault gives null
// and one message naming the file and the field; nothing half-loaded is kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/json_value.h"

namespace ks
{

class AnimationFiles
{
public:
    // By path inside the assets folder ("animations/thief_walk.clip").
    static std::shared_ptr<const AnimationClip> LoadClip(std::string_view path,
                                                         std::string* error = nullptr);
    static std::shared_ptr<const AnimatorController> LoadController(std::string_view path,
                                                                    std::string* error = nullptr);
};

// The readers behind AnimationFiles, for JSON already in hand. They throw
// DataError at the scope's place. A controller's clips are found through
// LoadClip with paths relative to folder (inside the assets folder).
std::shared_ptr<const AnimationClip> ReadAnimationClip(const Json& json, ReadScope& scope);
std::shared_ptr<const AnimatorController> ReadAnimatorController(const Json& json,
                                                                 const std::string& folder,
                                                                 ReadScope& scope);

}  // namespace ks
