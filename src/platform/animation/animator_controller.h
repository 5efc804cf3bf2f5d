// AnimatorController: the authored state machine of a figure's animations.
// States each play a clip; bool parameters are set by game code; transitions
// lead from a state (or from any state) to another when all their
// conditions on the parameters hold, or when the state's clip has played to
// its end, cross-fading over their blend time.
//
//     ks::AnimatorController thief("Thief", {
//         .states = {{.name = "Idle", .clip = idle}, {.name = "Run", .clip = run}},
//         .parameters = {{.name = "Run"}},
//         .transitions = {{.from = "Idle", .to = "Run", .conditions = {{"Run", true}}},
//                         {.from = "Run", .to = "Idle", .conditions = {{"Run", false}}}},
//     });
//
// Controllers are read from JSON files under assets/animations/
// (animation_files.h); AnimatorPlayback (animator_playback.h) runs one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace ks
{

// The "from" of a transition that may leave whichever state is playing.
inline constexpr std::string_view ANY_STATE = "Any State";

struct AnimatorState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    // Play rate of the clip; 1 is as authored.
    float speed = 1.0f;
};

struct AnimatorParameter
{
    std::string name;
    bool defaultValue = false;
};

struct AnimatorCondition
{
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition
{
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions{};
    // Also wait until the state's clip has played once through.
    bool atEnd = false;
    float blendTime = 0.15f;
};

struct AnimatorControllerDesc
{
    std::vector<AnimatorState> states{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorTransition> transitions{};
    // Left empty: the first state.
    std::string defaultState{};
    // The cross-fade of Play(state).
    float playBlendTime = 0.15f;
};

// A controller that does not hold together (no states, a transition to a
// state that does not exist...). The text names the controller and the fault.
class ControllerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController
{
public:
    // Throws ControllerError when desc names states or parameters that it
    // does not have, has two states or parameters of one name, or no states.
    AnimatorController(std::string name, AnimatorControllerDesc desc);

    const std::string& Name() const { return name; }
    const std::vector<AnimatorState>& States() const { return desc.states; }
    const std::vector<AnimatorParameter>& Parameters() const { return desc.parameters; }
    float PlayBlendTime() const { return desc.playBlendTime; }
    std::size_t DefaultState() const { return defaultState; }

    std::optional<std::size_t> FindState(std::string_view stateName) const;
    std::optional<std::size_t> FindParameter(std::string_view parameterName) const;

    // A transition with its names resolved to indices.
    struct Link
    {
        // Empty for a transition from any state.
        std::optional<std::size_t> from;
        std::size_t to = 0;
        std::vector<std::pair<std::size_t, bool>> conditions;
        bool atEnd = false;
        float blendTime = 0.0f;
    };
    // In authored order.
    const std::vector<Link>& Links() const { return links; }

private:
    std::string name;
    AnimatorControllerDesc desc;
    std::size_t defaultState = 0;
    std::vector<Link> links;
};

}  // namespace ks
