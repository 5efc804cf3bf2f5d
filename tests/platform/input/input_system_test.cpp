/*
 * Checks how InputSystem turns raw events into the state of one frame. Calls such as PointerDown
 * and KeyUp arrive between frames, and Sample turns them into the pressed, released and held
 * answers for the frame. Each test therefore feeds events, samples, and only then reads. A further
 * Sample without events ends the pressed and released answers, while a pointer still down stays
 * held.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

TEST(InputSystemTest, PressAndReleaseInOneFrameAreBothSeen)
{
    InputSystem input;
    input.PointerDown({10, 20});
    input.PointerUp({30, 40});
    input.Sample();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.PointerHeld());
    // The press position stays where the pointer went down, while the current position has moved
    // on to the release point.
    EXPECT_EQ(input.PointerPressPosition(), glm::vec2(10, 20));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
    input.Sample();
    EXPECT_FALSE(input.PointerPressedThisFrame()) << "only in the frame it happened";
    EXPECT_FALSE(input.PointerReleasedThisFrame());
}

TEST(InputSystemTest, HeldFromThePressFrameUntilTheReleaseFrame)
{
    InputSystem input;
    struct Frame
    {
        std::vector<int> events;  // 1 down, 0 up, 2 move
        bool pressed, released, held;
    };
    // The rows run in sequence on one system, so each starts from the held state the row above
    // left. In the last row down, up and down fall into one frame: both flags are set and the
    // pointer ends held.
    const Frame frames[] = {
        {{1}, true, false, true},      {{2}, false, false, true},  {{}, false, false, true},
        {{1}, false, false, true},  // a second down without an up is no new press
        {{0}, false, true, false},     {{0}, false, false, false},  // an up without a down releases
                                                                    // nothing
        {{1, 0, 1}, true, true, true},
    };
    int n = 0;
    for (const Frame& f : frames)
    {
        for (int e : f.events)
        {
            e == 1   ? input.PointerDown({1, 1})
            : e == 0 ? input.PointerUp({1, 1})
                     : input.PointerMove({5, 5});
        }
        input.Sample();
        SCOPED_TRACE("frame " + std::to_string(++n));
        EXPECT_EQ(input.PointerPressedThisFrame(), f.pressed);
        EXPECT_EQ(input.PointerReleasedThisFrame(), f.released);
        EXPECT_EQ(input.PointerHeld(), f.held);
    }
}

// When a press and a release share a frame, both flags are true whichever came first. Only the
// edge list tells the two orders apart, and it carries the position of each edge.
TEST(InputSystemTest, EdgesKeepTheOrderOfTheFrame)
{
    using Edge = InputSystem::PointerEdge;
    struct Case
    {
        const char* name;
        // When set, a press at (9, 9) is sampled one frame earlier, so its own edge is not among
        // those expected.
        bool heldBefore;
        std::vector<int> events;  // 1 down, 0 up, -1 release all, at positions 1, 2, 3...
        std::vector<Edge> edges;
        bool held;
        glm::vec2 pressPosition;
    };
    const Case cases[] = {
        {"ReleaseThenPress", true, {0, 1}, {{false, {1, 1}}, {true, {2, 2}}}, true, {2, 2}},
        {"PressThenRelease", false, {1, 0}, {{true, {1, 1}}, {false, {2, 2}}}, false, {1, 1}},
        {"TwoPresses",
         false,
         {1, 0, 1},
         {{true, {1, 1}}, {false, {2, 2}}, {true, {3, 3}}},
         true,
         {3, 3}},
        {"WindowLetsGoThenPress", true, {-1, 1}, {{false, {9, 9}}, {true, {2, 2}}}, true, {2, 2}},
        {"LostReleaseIsNoNewPress", true, {1}, {}, true, {9, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InputSystem input;
        if (c.heldBefore)
        {
            input.PointerDown({9, 9});
            input.Sample();
        }
        float at = 1.0f;
        for (const int e : c.events)
        {
            // ReleaseAll takes no position, so its edge is expected at the last known one, (9, 9).
            // The counter still moves on, which puts the press after it at (2, 2).
            e == 1   ? input.PointerDown({at, at})
            : e == 0 ? input.PointerUp({at, at})
                     : input.ReleaseAll();
            at += 1.0f;
        }
        input.Sample();
        // This must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(input.PointerEdges().size(), c.edges.size());
        for (std::size_t i = 0; i < c.edges.size(); ++i)
        {
            EXPECT_EQ(input.PointerEdges()[i].press, c.edges[i].press) << "edge " << i;
            EXPECT_EQ(input.PointerEdges()[i].position, c.edges[i].position) << "edge " << i;
        }
        EXPECT_EQ(input.PointerHeld(), c.held);
        EXPECT_EQ(input.PointerPressPosition(), c.pressPosition);
        input.Sample();
        EXPECT_TRUE(input.PointerEdges().empty()) << "edges last one frame";
    }
}

TEST(InputSystemTest, AKeyTappedWithinOneFrameIsPressed)
{
    InputSystem input;
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    input.Sample();
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::Escape));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
    input.Sample();
    EXPECT_FALSE(input.KeyPressedThisFrame(Key::Escape));
}

TEST(InputSystemTest, ReleaseAllLetsGoOfPointerKeysAndStick)
{
    InputSystem input;
    input.PointerDown({1, 1});
    input.KeyDown(Key::W);
    input.GamepadStick({3, 4});
    input.Sample();
    // The stick's (3, 4) has length 5, and dividing by it gives (0.6, 0.8).
    EXPECT_EQ(input.GamepadDirection(), glm::vec2(0.6f, 0.8f))
        << "brought back onto the unit circle";
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::W));
    input.ReleaseAll();
    input.Sample();
    // Letting go of everything still counts as a release, so code waiting for the pointer to come
    // up gets its edge.
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.KeyHeld(Key::W));
    EXPECT_EQ(input.GamepadDirection(), glm::vec2(0.0f));
}

TEST(InputSystemTest, TheNewestSystemIsCurrentForGameCode)
{
    InputSystem outer;
    {
        InputSystem inner;
        inner.PointerDown({7, 8});
        inner.Sample();
        EXPECT_EQ(InputSystem::Current(), &inner);
        EXPECT_TRUE(Pointer::PressedThisFrame());
        EXPECT_EQ(Pointer::Position(), glm::vec2(7, 8));
    }
    EXPECT_EQ(InputSystem::Current(), &outer);
    // Pointer reads the current system, which is outer again once inner is gone, and outer was
    // never pressed.
    EXPECT_FALSE(Pointer::Held());
}

}  // namespace
}  // namespace ks
