/*
 * Keeps a list of events keyed by frame number and plays one frame's worth into the input system
 * when Feed is called. Entries are neither sorted nor removed: Feed scans the whole list, so they
 * may be added out of frame order, and feeding a frame twice repeats its events.
 */
#include "platform/input/scripted_input.h"

namespace ks
{

ScriptedInput& ScriptedInput::Add(const Entry& entry)
{
    entries.push_back(entry);
    return *this;
}

ScriptedInput& ScriptedInput::Press(std::uint64_t frame, glm::vec2 p)
{
    return Add({frame, Kind::Press, p, Key::W});
}
ScriptedInput& ScriptedInput::Release(std::uint64_t frame, glm::vec2 p)
{
    return Add({frame, Kind::Release, p, Key::W});
}
ScriptedInput& ScriptedInput::Move(std::uint64_t frame, glm::vec2 p)
{
    return Add({frame, Kind::Move, p, Key::W});
}
// The input system keeps the last stick value, so a script must add a zero entry to centre it
// again.
ScriptedInput& ScriptedInput::Stick(std::uint64_t frame, glm::vec2 v)
{
    return Add({frame, Kind::Stick, v, Key::W});
}

ScriptedInput& ScriptedInput::Tap(std::uint64_t frame, glm::vec2 p)
{
    // The press has to be added first, or the pointer would end the frame held.
    Press(frame, p);
    return Release(frame, p);
}

ScriptedInput& ScriptedInput::Drag(std::uint64_t firstFrame, std::uint64_t lastFrame,
                                   glm::vec2 from, glm::vec2 to)
{
    Press(firstFrame, from);
    // From frame 10 to 40 there are 30 steps, so frame 25 lies halfway. When lastFrame is not
    // after firstFrame there are no moves and no division by zero.
    const std::uint64_t steps = lastFrame > firstFrame ? lastFrame - firstFrame : 0;
    for (std::uint64_t i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(firstFrame + i, from + (to - from) * t);
    }
    return Release(lastFrame, to);
}

ScriptedInput& ScriptedInput::HoldKey(Key key, std::uint64_t firstFrame, std::uint64_t lastFrame)
{
    Add({firstFrame, Kind::KeyDown, {}, key});
    // With a last frame of 80 the up is fed in frame 81, so the key still reads as held throughout
    // frame 80.
    return Add({lastFrame + 1, Kind::KeyUp, {}, key});
}

void ScriptedInput::Feed(std::uint64_t frame)
{
    for (const Entry& e : entries)
    {
        if (e.frame != frame)
        {
            continue;
        }
        switch (e.kind)
        {
            case Kind::Press:
                input.PointerDown(e.value);
                break;
            case Kind::Release:
                input.PointerUp(e.value);
                break;
            case Kind::Move:
                input.PointerMove(e.value);
                break;
            case Kind::KeyDown:
                input.KeyDown(e.key);
                break;
            case Kind::KeyUp:
                input.KeyUp(e.key);
                break;
            case Kind::Stick:
                input.GamepadStick(e.value);
                break;
        }
    }
}

}  // namespace ks
