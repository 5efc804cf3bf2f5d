// InputSystem: the primary pointer, the keys the desktop uses, and a
// gamepad's left stick, as the game sees them during one frame.
//
// Events arrive between frames, from the SDL backend or from a script
// (ScriptedInput), through the same calls; Sample(), run in the frame's input
// step, turns what arrived into this frame's state. A press and a release
// that both arrive before one frame are both seen in that frame, and
// PointerEdges() keeps the order they came in: a finger that lifts and
// touches again within one frame is a release, then a new press that is
// still held.
//
//     ks::InputSystem input;                 // becomes InputSystem::Current()
//     input.PointerDown({120, 300});         // pixels from the bottom-left
//     input.Sample();
//     if (ks::Pointer::PressedThisFrame()) { ... ks::Pointer::Position() ... }
//
// The primary pointer is mouse button 0, which is also the first touch.
#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace ks
{

enum class Key
{
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Fullscreen,
    // Development keys of the test scene: a particle burst, a camera switch, a shake.
    Space,
    C,
    X,
};

inline constexpr int KEY_COUNT = 13;

class InputSystem
{
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The newest live input system, or null.
    static InputSystem* Current();

    // Events, queued until the next Sample().
    void PointerDown(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Each axis -1..1 (right and up positive); values past the unit circle are
    // brought back onto it.
    void GamepadStick(glm::vec2 value);
    // Lets go of everything held, as when the window loses focus.
    void ReleaseAll();

    // One queued event, as the calls above queue it.
    enum class EventKind
    {
        Down,
        Up,
        Move,
        KeyDown,
        KeyUp,
        Stick,
        ReleaseAll,
    };
    struct Event
    {
        EventKind kind = EventKind::Move;
        glm::vec2 value{0.0f};  // a position, or the stick
        Key key = Key::W;

        bool operator==(const Event&) const = default;
    };
    // Queues an event exactly as given (a stick value is taken as it is): a
    // recording's events, fed back.
    void Queue(const Event& event) { queue.push_back(event); }
    // Called by every Sample() with the events it is about to consume, in
    // order: what a recording of the run keeps. Empty: none.
    void ObserveSamples(std::function<void(const std::vector<Event>&)> observer);

    // The frame's input step.
    void Sample();

    bool PointerPressedThisFrame() const { return pressed; }
    bool PointerReleasedThisFrame() const { return released; }
    bool PointerHeld() const { return held; }
    glm::vec2 PointerPosition() const { return position; }
    // Where this frame's press happened (the press and the release of a quick
    // tap can both fall in one frame, and PointerPosition is the release's).
    // With more than one press in the frame, the last one.
    glm::vec2 PointerPressPosition() const { return pressPosition; }
    // This frame's presses and releases of the primary pointer, in the order
    // they happened, each where it happened.
    struct PointerEdge
    {
        bool press = false;  // false: a release
        glm::vec2 position{0.0f};
    };
    const std::vector<PointerEdge>& PointerEdges() const { return edges; }
    bool KeyHeld(Key key) const { return keys[static_cast<std::size_t>(key)]; }
    // Also for a tap that went down and up within one frame, which never
    // reads as held.
    bool KeyPressedThisFrame(Key key) const { return keysPressed[static_cast<std::size_t>(key)]; }
    // WASD and the arrows as one direction, each axis -1, 0 or 1 (not
    // normalised: the joystick does that).
    glm::vec2 KeyboardDirection() const;
    glm::vec2 GamepadDirection() const { return stick; }

private:
    InputSystem* previous = nullptr;
    std::vector<Event> queue;
    std::function<void(const std::vector<Event>&)> sampleObserver;
    bool pressed = false;
    bool released = false;
    bool held = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    std::vector<PointerEdge> edges;
    std::array<bool, KEY_COUNT> keys{};
    std::array<bool, KEY_COUNT> keysPressed{};
    glm::vec2 stick{0.0f};
};

// The current input system's pointer, for game code; all false and at the
// origin when there is none.
namespace Pointer
{
bool PressedThisFrame();
bool ReleasedThisFrame();
bool Held();
glm::vec2 Position();
}  // namespace Pointer

}  // namespace ks
