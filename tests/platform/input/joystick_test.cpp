/*
 * Checks the on-screen joystick in two layers: the plain functions that turn a thumb offset, or
 * keys and stick, into a direction, and a Joystick component in a running engine. For the second,
 * ScriptedInput holds events by frame number, InputFrameStep feeds them to the InputSystem, and
 * Frames advances the engine so that the joystick reacts. Events must be scripted before the frame
 * they belong to is run. Positions are in screen pixels with y pointing up.
 */
#include "platform/input/joystick.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/input.h"
#include "platform/interface.h"
#include "platform/rendering/screen.h"
#include "support/engine_fixture.h"
#include "support/root_canvas.h"

namespace ks
{
namespace
{

TEST(JoystickMathTest, ThumbOffsetsGiveDirectionsOfAtMostUnitLength)
{
    struct Case
    {
        const char* name;
        glm::vec2 thumb;
        float deadZone;
        glm::vec2 expected;
    };
    // The centre is (100, 100) and the range 50, so the offset is divided by 50 and cut to length
    // 1: a thumb at (100, 75) gives -25 / 50 = -0.5. The dead zone is a fraction of the range.
    // With 0.2, a thumb 5 pixels out reads 0.1 and counts as zero, while one 15 pixels out reads
    // 0.3 and is passed on without rescaling.
    const Case cases[] = {
        {"DeadCentre", {100, 100}, 0.0f, {0, 0}},
        {"FullRight", {150, 100}, 0.0f, {1, 0}},
        {"HalfDown", {100, 75}, 0.0f, {0, -0.5f}},
        {"PastTheRangeIsClamped", {100, 400}, 0.0f, {0, 1}},
        {"FarDiagonal", {200, 200}, 0.0f, {0.70710678f, 0.70710678f}},
        {"InsideTheDeadZone", {105, 100}, 0.2f, {0, 0}},
        {"OutsideTheDeadZone", {115, 100}, 0.2f, {0.3f, 0}},
    };
    for (const Case& c : cases)
    {
        const glm::vec2 d = JoystickDirection({100, 100}, c.thumb, 50.0f, c.deadZone);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << c.name;
    }
    // A zero range would otherwise mean dividing by zero.
    EXPECT_EQ(JoystickDirection({0, 0}, {10, 0}, 0.0f, 0.0f), glm::vec2(0.0f))
        << "no range, no reading";
}

TEST(JoystickMathTest, KeysWinOverTheStickAndDiagonalsAreNormalised)
{
    const glm::vec2 diagonal = FallbackDirection({1, 1}, {0, 0});
    EXPECT_NEAR(diagonal.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(diagonal.y, 0.70710678f, 1e-6f);
    // Keys replace the stick; the two are not added together.
    EXPECT_EQ(FallbackDirection({-1, 0}, {0.5f, 0.5f}), glm::vec2(-1, 0));
    EXPECT_EQ(FallbackDirection({0, 0}, {0.3f, -0.4f}), glm::vec2(0.3f, -0.4f))
        << "a half push stays half";
}

// A joystick over the lower half of a 540x960 screen (canvas units are half
// pixels), with a 110-unit range: 55 pixels.
class JoystickTest : public testing::EngineFixture
{
protected:
    // Builds canvas, pad, base and handle, each the child of the one before. The pad's anchors
    // make it the touch area, and the joystick's two references are set by hand before any frame
    // runs.
    JoystickTest()
    {
        SceneObject& canvas = testing::CreateRootCanvas();
        SceneObject& pad =
            SceneObject::Create({.name = "Joystick", .parent = &canvas.GetTransform()});
        auto& area = pad.AddComponent<RectTransform>();
        area.anchorMin = {0, 0};
        area.anchorMax = {1, 0.5f};
        area.sizeDelta = {0, 0};
        pad.AddComponent<Image>().color = Colors::CLEAR;
        SceneObject& base = SceneObject::Create({.name = "Base", .parent = &pad.GetTransform()});
        base.AddComponent<RectTransform>();
        SceneObject& handle =
            SceneObject::Create({.name = "Handle", .parent = &base.GetTransform()});
        handle.AddComponent<RectTransform>();
        joystick = &pad.AddComponent<Joystick>();
        joystick->background = base.GetComponent<RectTransform>();
        joystick->handle = handle.GetComponent<RectTransform>();
    }

    // The order of these members matters: the script is built on the input, and the step needs
    // both. The step also dereferences the current engine, which the base fixture must have set up
    // by then.
    InputSystem input;
    ScriptedInput script{input};
    InputFrameStep step{*Engine::Current(), input, &script};
    Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, FloatsUnderTheThumbAndFollowsTheDrag)
{
    const glm::vec2 rest = joystick->background->Position();
    // The area is 540 wide and the lower 480 high, so its middle is (270, 240).
    EXPECT_EQ(rest, glm::vec2(270, 240));
    script.Press(1, {100, 100})
        .Move(2, {100 + 55, 100})
        .Move(3, {100, 100 - 200})
        .Release(4, {100, -100});
    Frames(1);
    EXPECT_EQ(joystick->background->Position(), glm::vec2(100, 100))
        << "the base jumps under the thumb";
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f)) << "dead centre";
    Frames(1);
    EXPECT_NEAR(joystick->Direction().x, 1.0f, 1e-5f) << "full deflection";
    EXPECT_NEAR(joystick->handle->Position().x, 155.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(joystick->Direction().y, -1.0f, 1e-5f);
    // The thumb is 200 pixels below the base, but the handle stops 55 below it: 100 - 55 = 45.
    EXPECT_NEAR(joystick->handle->Position().y, 45.0f, 1e-3f) << "the handle stops at the range";
    Frames(1);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(joystick->background->Position(), rest) << "back where it rests";

    // A taller screen: the rest place follows the layout, not the old pixels.
    Screen::SetSize({540, 1200});
    script.Press(5, {100, 100}).Release(6, {100, 100});
    Frames(2);
    // The area is now 600 high, so its middle lies at 300.
    EXPECT_EQ(joystick->background->Position(), glm::vec2(270, 300));
    Screen::SetSize(Screen::DEFAULT_SIZE);
}

TEST_F(JoystickTest, EventsInsideOneFrameAreTakenInTheirOrder)
{
    const glm::vec2 rest = joystick->background->Position();
    struct Event
    {
        bool down;
        glm::vec2 at;
    };
    struct Case
    {
        const char* name;
        bool draggingBefore;  // a thumb held on the stick at (100, 100)
        std::vector<Event> frame;
        bool dragging;
        glm::vec2 base;
    };
    const Case cases[] = {
        {"ReleaseThenPress", true, {{false, {100, 100}}, {true, {200, 150}}}, true, {200, 150}},
        {"PressThenRelease", false, {{true, {200, 150}}, {false, {200, 150}}}, false, rest},
        {"TwoPresses",
         false,
         {{true, {100, 100}}, {false, {100, 100}}, {true, {300, 120}}},
         true,
         {300, 120}},
        {"ReleaseThenPressAboveTheArea", true, {{false, {100, 100}}, {true, {270, 800}}}, false,
         rest},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Script frames are absolute and time runs on from case to case, so each case starts at
        // the next frame not yet run. A press held from before takes that frame, and the events of
        // the case move to the one after.
        std::uint64_t frame = Time::FrameCount() + 1;
        if (c.draggingBefore)
        {
            script.Press(frame++, {100, 100});
        }
        for (const Event& e : c.frame)
        {
            e.down ? script.Press(frame, e.at) : script.Release(frame, e.at);
        }
        // One more frame: the thumb moves a full range to the right.
        const glm::vec2 thumb = (c.frame.back().down ? c.frame.back().at : glm::vec2(100, 100)) +
                                glm::vec2(55, 0);
        // The move is sent even where no drag is expected, since it must then leave the direction
        // at zero.
        script.Move(frame + 1, thumb);
        // Runs up to and including the frame with the events: two frames if a drag came before,
        // otherwise one. The move is still to come.
        Frames(static_cast<int>(frame - Time::FrameCount()));
        EXPECT_EQ(joystick->Dragging(), c.dragging);
        EXPECT_EQ(joystick->background->Position(), c.base);
        Frames(1);
        EXPECT_NEAR(joystick->Direction().x, c.dragging ? 1.0f : 0.0f, 1e-5f)
            << "the new drag steers from its first frame on";
        // Lets go of the thumb so that the next case starts with nothing held.
        script.Release(Time::FrameCount() + 1, thumb);
        Frames(1);
        EXPECT_FALSE(joystick->Dragging());
    }
}

TEST_F(JoystickTest, PressesAboveTheAreaAreNotTheJoysticks)
{
    // A height of 800 is above the area's upper edge at 480.
    script.Press(1, {270, 800}).Move(2, {400, 800});
    Frames(2);
    EXPECT_FALSE(joystick->Dragging());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, KeysAndStickSteerWhileNoThumbIsOnIt)
{
    // The last two arguments of HoldKey are the first and last frame held: W covers frames 1 and
    // 2, D only frame 2, and frame 3 has neither. In frame 5 the thumb lands dead centre and reads
    // zero, and in frame 6 it is 55 pixels up, a full range.
    script.HoldKey(Key::W, 1, 2)
        .HoldKey(Key::D, 2, 2)
        .Stick(4, {-0.5f, 0})
        .Press(5, {100, 100})
        .Move(6, {100, 155});
    const glm::vec2 expected[] = {{0, 1}, {0.70710678f, 0.70710678f}, {0, 0}, {-0.5f, 0}, {0, 0},
                                  {0, 1}};
    for (const glm::vec2& e : expected)
    {
        Frames(1);
        EXPECT_NEAR(joystick->Direction().x, e.x, 1e-5f) << "frame " << Time::FrameCount();
        EXPECT_NEAR(joystick->Direction().y, e.y, 1e-5f) << "frame " << Time::FrameCount();
        EXPECT_LE(glm::length(joystick->Direction()), 1.0f + 1e-6f);
    }
}

}  // namespace
}  // namespace ks
