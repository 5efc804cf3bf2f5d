/*
 * Queues pointer, key and stick events as they arrive and turns the whole queue into one frame's
 * state when Sample() runs; until then the getters keep answering for the frame before. What is
 * held, the position and the stick carry over from one Sample() to the next, while presses,
 * releases and edges are rebuilt each time. Instances chain themselves through a file-level
 * pointer, which the Pointer functions read.
 */
#include "platform/input/input_system.h"

#include <glm/geometric.hpp>
#include <utility>

namespace ks
{

namespace
{
InputSystem* current = nullptr;
}

InputSystem::InputSystem() : previous(current)
{
    current = this;
}

InputSystem::~InputSystem()
{
    // With A created and then B, destroying B makes A current again. A system that is not current
    // leaves the pointer alone.
    if (current == this)
    {
        current = previous;
    }
}

InputSystem* InputSystem::Current()
{
    return current;
}

void InputSystem::PointerDown(glm::vec2 p)
{
    // The key is only filler here: Sample() reads it for key events alone.
    queue.push_back({EventKind::Down, p, Key::W});
}
void InputSystem::PointerUp(glm::vec2 p)
{
    queue.push_back({EventKind::Up, p, Key::W});
}
void InputSystem::PointerMove(glm::vec2 p)
{
    queue.push_back({EventKind::Move, p, Key::W});
}
void InputSystem::KeyDown(Key key)
{
    queue.push_back({EventKind::KeyDown, {}, key});
}
void InputSystem::KeyUp(Key key)
{
    queue.push_back({EventKind::KeyUp, {}, key});
}
void InputSystem::ReleaseAll()
{
    queue.push_back({EventKind::ReleaseAll, {}, Key::W});
}

void InputSystem::GamepadStick(glm::vec2 value)
{
    // A stick at (1, 1) has length 1.41 and is queued as about (0.71, 0.71). Shorter values pass
    // unchanged, so a centred stick is never divided by its zero length.
    const float length = glm::length(value);
    queue.push_back({EventKind::Stick, length > 1.0f ? value / length : value, Key::W});
}

void InputSystem::ObserveSamples(std::function<void(const std::vector<Event>&)> observer)
{
    sampleObserver = std::move(observer);
}

void InputSystem::Sample()
{
    if (sampleObserver)
    {
        // The observer gets the live queue by reference, and it is emptied below, so events worth
        // keeping have to be copied.
        sampleObserver(queue);
    }
    pressed = false;
    released = false;
    edges.clear();
    keysPressed.fill(false);
    // Counts a release only while the pointer is held, so an up that arrives after ReleaseAll adds
    // no second edge.
    const auto release = [this](glm::vec2 at)
    {
        if (held)
        {
            released = true;
            edges.push_back({false, at});
        }
        held = false;
    };
    for (const Event& e : queue)
    {
        switch (e.kind)
        {
            case EventKind::Down:
                position = e.value;
                // A second down without an up (a lost release) is not a new press.
                if (!held)
                {
                    pressed = true;
                    pressPosition = e.value;
                    edges.push_back({true, e.value});
                }
                held = true;
                break;
            case EventKind::Up:
                position = e.value;
                release(e.value);
                break;
            case EventKind::Move:
                position = e.value;
                break;
            case EventKind::KeyDown:
                // Judged against the held state before this event, so a repeated down is no new
                // press. The first operand keeps an earlier press: down, down in one queue still
                // reads as pressed.
                keysPressed[static_cast<std::size_t>(e.key)] =
                    keysPressed[static_cast<std::size_t>(e.key)] ||
                    !keys[static_cast<std::size_t>(e.key)];
                keys[static_cast<std::size_t>(e.key)] = true;
                break;
            case EventKind::KeyUp:
                keys[static_cast<std::size_t>(e.key)] = false;
                break;
            case EventKind::Stick:
                stick = e.value;
                break;
            case EventKind::ReleaseAll:
                // The event carries no position, so the release happens at the last one known,
                // including moves earlier in this queue.
                release(position);
                keys.fill(false);
                stick = glm::vec2(0.0f);
                break;
        }
    }
    queue.clear();
}

glm::vec2 InputSystem::KeyboardDirection() const
{
    // Opposite keys cancel, so A with D gives x 0, while D with Right still gives 1 and not 2.
    glm::vec2 d{0.0f};
    if (KeyHeld(Key::D) || KeyHeld(Key::Right))
    {
        d.x += 1.0f;
    }
    if (KeyHeld(Key::A) || KeyHeld(Key::Left))
    {
        d.x -= 1.0f;
    }
    if (KeyHeld(Key::W) || KeyHeld(Key::Up))
    {
        d.y += 1.0f;
    }
    if (KeyHeld(Key::S) || KeyHeld(Key::Down))
    {
        d.y -= 1.0f;
    }
    return d;
}

namespace Pointer
{
bool PressedThisFrame()
{
    return current != nullptr && current->PointerPressedThisFrame();
}
bool ReleasedThisFrame()
{
    return current != nullptr && current->PointerReleasedThisFrame();
}
bool Held()
{
    return current != nullptr && current->PointerHeld();
}
glm::vec2 Position()
{
    return current != nullptr ? current->PointerPosition() : glm::vec2(0.0f);
}
}  // namespace Pointer

}  // namespace ks
