/*
 * Checks a pointer that moves along a fill image and prints its amount as a percentage. The
 * fixture builds a 300 wide track with the pointer as its child, and each test sets the fill and
 * runs a frame before reading position and text. The width and text format are taken once, so
 * everything is wired before the first frame.
 */
#include "ui/bar_pointer.h"

#include <gtest/gtest.h>

#include "platform/interface/rect_transform.h"
#include "support/engine_fixture.h"
#include "support/root_canvas.h"

namespace
{

using ks::SceneObject;

class BarPointerTest : public ks::testing::EngineFixture
{
protected:
    BarPointerTest()
    {
        SceneObject& canvas = ks::testing::CreateRootCanvas();
        SceneObject& track =
            SceneObject::Create({.name = "Track", .parent = &canvas.GetTransform()});
        track.AddComponent<ks::RectTransform>().sizeDelta = {300, 40};
        fill = &track.AddComponent<ks::Image>();
        SceneObject& pointer =
            SceneObject::Create({.name = "Pointer", .parent = &track.GetTransform()});
        rect = &pointer.AddComponent<ks::RectTransform>();
        rect->anchoredPosition = {0, 25};
        label = &pointer.AddComponent<ks::Text>();
        label->text = "{0}%";
        auto& barPointer = pointer.AddComponent<UI::BarPointer>();
        barPointer.source = fill;
        barPointer.value = label;
    }

    ks::Image* fill = nullptr;
    ks::RectTransform* rect = nullptr;
    ks::Text* label = nullptr;
};

TEST_F(BarPointerTest, RidesTheFillAndPrintsWholePercentsRoundedDown)
{
    // Position is fill times width, so 0.999 gives 299.7, while the text drops the fraction of
    // 99.9 and stays at 99 until the bar is full.
    const struct
    {
        float fill;
        float x;
        const char* text;
    } cases[] = {
        {0.5f, 150.0f, "50%"}, {0.999f, 299.7f, "99%"}, {1.0f, 300.0f, "100%"}, {0.0f, 0.0f, "0%"}};
    for (const auto& c : cases)
    {
        fill->SetFillAmount(c.fill);
        Frames(1);
        EXPECT_NEAR(rect->anchoredPosition.x, c.x, 1e-3f) << "fill " << c.fill;
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 25.0f) << "its own y is kept";
        EXPECT_EQ(label->text, c.text);
    }
}

TEST_F(BarPointerTest, ReadsTheWidthAndFormatOnceBeforeTheFirstFrame)
{
    fill->SetFillAmount(0.5f);
    Frames(1);
    rect->GetTransform().Parent()->GetObject().GetComponent<ks::RectTransform>()->sizeDelta = {600,
                                                                                               40};
    // 0.75 of the first width is 225; with the new width of 600 it would be 450.
    fill->SetFillAmount(0.75f);
    Frames(1);
    EXPECT_NEAR(rect->anchoredPosition.x, 225.0f, 1e-3f) << "the first width is kept";
    // Had the printed "50%" become the format, it would hold no placeholder and the text could
    // never change again.
    EXPECT_EQ(label->text, "75%") << "the scene text stays the format, not the last output";
}

}  // namespace
