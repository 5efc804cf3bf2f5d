/*
 * Exercises how the elements under a canvas become one ordered list of draws, how a screen point
 * finds the element in front, and how pointer events become button clicks. The elements overlap at
 * the centre of the screen, so a hit there is settled by draw order, and the colours in the list
 * tell which element each entry came from. Input has to be sampled before the interface processes
 * it, once per frame.
 */
#include "platform/interface/interface_system.h"

#include <gtest/gtest.h>

#include "platform/interface.h"
#include "support/engine_fixture.h"
#include "support/root_canvas.h"

namespace ks
{
namespace
{

class InterfaceSystemTest : public testing::EngineFixture
{
protected:
    // A full-canvas image, so every element covers the screen centre.
    Image& Panel(SceneObject& parent, const char* name, Color color = Colors::WHITE)
    {
        SceneObject& o = SceneObject::Create({.name = name, .parent = &parent.GetTransform()});
        auto& rect = o.AddComponent<RectTransform>();
        // Anchors at the parent's opposite corners with no extra size make the rect equal to the
        // parent's, so a nested panel is as large as the canvas too.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        auto& image = o.AddComponent<Image>();
        image.color = color;
        return image;
    }

    std::vector<UiDraw> Draws() const
    {
        std::vector<UiDraw> draws;
        InterfaceSystem::CollectDraws(draws);
        return draws;
    }

    // A draw that is not a quad must hold a text, or std::get throws.
    static Color ColorOf(const UiDraw& draw)
    {
        return std::holds_alternative<UiQuad>(draw) ? std::get<UiQuad>(draw).color
                                                    : std::get<UiText>(draw).color;
    }

    SceneObject& canvas = testing::CreateRootCanvas();
    const glm::vec2 centre{270, 480};
};

TEST_F(InterfaceSystemTest, SiblingsDrawInOrderWithChildrenOverTheirParent)
{
    Image& back = Panel(canvas, "Back", {1, 0, 0, 1});
    Panel(back.GetObject(), "Back Child", {0, 1, 0, 1});
    Image& front = Panel(canvas, "Front", {0, 0, 1, 1});
    auto& label = front.GetObject().AddComponent<Text>();
    label.text = "3";
    label.color = {1, 1, 0, 1};
    // Both come after Front, so if either were still collected the list would be longer than 4,
    // and if either took presses it would win over Front.
    Panel(canvas, "Hidden").GetObject().SetActive(false);
    Panel(canvas, "Disabled").SetEnabled(false);

    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(ColorOf(draws[0]), Color(1, 0, 0, 1));
    EXPECT_EQ(ColorOf(draws[1]), Color(0, 1, 0, 1));
    EXPECT_EQ(ColorOf(draws[2]), Color(0, 0, 1, 1));
    EXPECT_EQ(ColorOf(draws[3]), Color(1, 1, 0, 1)) << "the label after its object's image";
    EXPECT_EQ(InterfaceSystem::HitTest(centre), &front.GetObject()) << "the last drawn is in front";

    // Back's branch is now drawn last, and within it the child lies over its parent, so the child
    // takes the hit.
    front.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(ColorOf(Draws()[0]), Color(0, 0, 1, 1));
    EXPECT_EQ(InterfaceSystem::HitTest(centre),
              &back.GetObject().GetTransform().GetChild(0).GetObject());
}

TEST_F(InterfaceSystemTest, GroupOpacityMultipliesDownTheBranch)
{
    auto& outer = canvas.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    // Its own alpha joins the product of both groups: 0.8 * 0.5 * 0.5 = 0.2.
    Image& panel = Panel(canvas, "Panel", {1, 1, 1, 0.8f});
    auto& inner = panel.GetObject().AddComponent<CanvasGroup>();
    inner.alpha = 0.5f;
    Image& child = Panel(panel.GetObject(), "Child");
    auto& label = child.GetObject().AddComponent<Text>();
    label.outlineWidth = 2;

    auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(ColorOf(draws[0]).a, 0.8f * 0.25f)
        << "a group's own object is inside the group";
    EXPECT_FLOAT_EQ(ColorOf(draws[1]).a, 0.25f);
    EXPECT_FLOAT_EQ(std::get<UiText>(draws[2]).outlineColor.a, 0.25f);

    inner.alpha = 0.0f;
    EXPECT_EQ(InterfaceSystem::HitTest(centre), &child.GetObject())
        << "a transparent group still takes presses";
    // This takes the panel and its child out of hit testing, and the canvas has nothing else to
    // hit.
    inner.blocksRaycasts = false;
    EXPECT_EQ(InterfaceSystem::HitTest(centre), nullptr);
    // Both the zero alpha and the raycast setting stop counting, which leaves only the outer
    // group's 0.5 on the child.
    inner.SetEnabled(false);
    EXPECT_FLOAT_EQ(ColorOf(Draws()[1]).a, 0.5f) << "a disabled group has no effect";
}

TEST_F(InterfaceSystemTest, ButtonClicksOnPressAndReleaseOverIt)
{
    Image& panel = Panel(canvas, "Restart");
    panel.GetObject().GetComponent<RectTransform>()->anchorMax = {0.5f,
                                                                  1.0f};  // the left half only
    auto& button = panel.GetObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    InputSystem input;
    InterfaceSystem ui;
    // Runs the given events in order, then samples and processes them as one frame. The input and
    // the interface outlive the call, so a press made in one frame can be released in a later one.
    auto frame = [&](auto&&... events)
    {
        (events(), ...);
        input.Sample();
        ui.ProcessInput(input);
    };
    // The panel ends at half the canvas width, x = 270, so 100 lies on the button and 400 beside
    // it.
    const glm::vec2 on{100, 400};
    const glm::vec2 off{400, 400};

    frame([&] { input.PointerDown(on); }, [&] { input.PointerUp(on); });
    EXPECT_EQ(clicks, 1) << "a tap within one frame";
    frame([&] { input.PointerDown(on); });
    frame([&] { input.PointerMove(off); });
    frame([&] { input.PointerUp(off); });
    EXPECT_EQ(clicks, 1) << "released off the button";
    frame([&] { input.PointerDown(off); });
    frame([&] { input.PointerUp(on); });
    EXPECT_EQ(clicks, 1) << "pressed off the button";
    frame([&] { input.PointerDown(on); });
    frame([&] { input.PointerUp(on); }, [&] { input.PointerDown(off); });
    EXPECT_EQ(clicks, 2) << "the release finished its press before the next press came";
    frame([&] { input.PointerUp(on); });
    EXPECT_EQ(clicks, 2) << "the later press was off the button";
    // The events must be handled one by one; looking only at the pointer's state at the end of the
    // frame would miss both taps.
    frame([&] { input.PointerDown(on); }, [&] { input.PointerUp(on); },
          [&] { input.PointerDown(on); }, [&] { input.PointerUp(on); });
    EXPECT_EQ(clicks, 4) << "two taps within one frame";
    button.interactable = false;
    frame([&] { input.PointerDown(on); }, [&] { input.PointerUp(on); });
    EXPECT_EQ(clicks, 4);
}

}  // namespace
}  // namespace ks
