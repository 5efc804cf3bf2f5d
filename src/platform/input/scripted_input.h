// ScriptedInput: input for tests and the autoplay bot, written as a timeline
// of frames. Each frame's events are handed to the InputSystem before it
// samples, through the same calls the window uses, so scripted play takes
// exactly the path real play does.
//
//     ks::ScriptedInput script(input);
//     script.Tap(3, {270, 480})                 // press and release within frame 3
//           .Drag(10, 40, {270, 200}, {370, 200})
//           .HoldKey(Key::W, 50, 80);
//     ks::InputFrameStep step(engine, input, &script);
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/input/input_system.h"

namespace ks
{

class ScriptedInput
{
public:
    explicit ScriptedInput(InputSystem& target) : input(target) {}

    ScriptedInput& Press(std::uint64_t frame, glm::vec2 position);
    ScriptedInput& Release(std::uint64_t frame, glm::vec2 position);
    ScriptedInput& Move(std::uint64_t frame, glm::vec2 position);
    // Press and release in the same frame.
    ScriptedInput& Tap(std::uint64_t frame, glm::vec2 position);
    // Press at `from` in the first frame, move in a straight line one step a
    // frame, release at `to` in the last.
    ScriptedInput& Drag(std::uint64_t firstFrame, std::uint64_t lastFrame, glm::vec2 from,
                        glm::vec2 to);
    // Down in the first frame, up in the frame after the last.
    ScriptedInput& HoldKey(Key key, std::uint64_t firstFrame, std::uint64_t lastFrame);
    ScriptedInput& Stick(std::uint64_t frame, glm::vec2 value);

    // Hands the events of this frame to the input system.
    void Feed(std::uint64_t frame);

private:
    enum class Kind
    {
        Press,
        Release,
        Move,
        KeyDown,
        KeyUp,
        Stick,
    };
    struct Entry
    {
        std::uint64_t frame = 0;
        Kind kind = Kind::Move;
        glm::vec2 value{0.0f};
        Key key = Key::W;
    };

    ScriptedInput& Add(const Entry& entry);

    InputSystem& input;
    std::vector<Entry> entries;  // in the order added; fed in that order within a frame
};

}  // namespace ks
