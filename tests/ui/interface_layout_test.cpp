// The shipped interface on the screens players have: every element of the
// in-game row, the result screen and the fail screen stays on screen and
// clear of the others, from 9:16 to 9:21, on tablets and in a very tall
// window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shipped_game_fixture.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/rect_transform.h"
#include "platform/rendering/screen.h"

namespace
{

class InterfaceLayoutTest : public shell_test::ShippedGameFixture
{
protected:
    ~InterfaceLayoutTest() override { ks::Screen::SetSize(ks::Screen::DEFAULT_SIZE); }

    // The screen rectangle of the object at path ("Canvas/In Game/Heist").
    static ks::ScreenRect RectOf(const std::string& path)
    {
        ks::SceneObject* at = ks::FindObject("Canvas", true);
        std::size_t from = path.find('/') + 1;
        while (at != nullptr && from != 0)
        {
            const std::size_t end = path.find('/', from);
            const std::string name = path.substr(from, end == std::string::npos ? end : end - from);
            ks::SceneObject* next = nullptr;
            for (std::size_t i = 0; i < at->GetTransform().ChildCount(); ++i)
            {
                ks::SceneObject& child = at->GetTransform().GetChild(i).GetObject();
                if (child.Name() == name)
                {
                    next = &child;
                    break;
                }
            }
            at = next;
            from = end == std::string::npos ? 0 : end + 1;
        }
        EXPECT_NE(at, nullptr) << path;
        const auto* rect = at != nullptr ? at->GetComponent<ks::RectTransform>() : nullptr;
        return rect != nullptr ? rect->Rect() : ks::ScreenRect{};
    }
};

bool Overlap(const ks::ScreenRect& a, const ks::ScreenRect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(InterfaceLayoutTest, NothingOverlapsOrLeavesTheScreenOnPhonesTabletsAndTallWindows)
{
    engine.Scenes().LoadSceneAsync("Loading");
    Frames(4);
    const std::vector<std::vector<std::string>> groups = {
        {"Canvas/In Game/Coin Counter", "Canvas/In Game/Heist", "Canvas/In Game/Exp Bar",
         "Canvas/In Game/Exp Bar/Badge", "Canvas/In Game/Exp Bar/Level",
         "Canvas/In Game/Restart Button", "Canvas/In Game/Pause Button",
         "Canvas/In Game/Progress Bar"},
        {"Canvas/Win Screen/Heist", "Canvas/Win Screen/Title", "Canvas/Win Screen/Gold",
         "Canvas/Win Screen/Exp", "Canvas/Win Screen/Next", "Canvas/Win Screen/Shop"},
        {"Canvas/Lose/Heist", "Canvas/Lose/Title", "Canvas/Lose/Retry"},
    };
    // Elements inside another (the badge and the label on the bar) are
    // checked against the others only.
    auto nested = [](const std::string& a, const std::string& b)
    { return a.starts_with(b + "/") || b.starts_with(a + "/"); };
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1080, 2520),
                                  glm::ivec2(540, 960), glm::ivec2(1536, 2048), glm::ivec2(1620, 2160),
                                  glm::ivec2(180, 930)})
    {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ks::Screen::SetSize(size);
        for (const auto& group : groups)
        {
            for (std::size_t i = 0; i < group.size(); ++i)
            {
                const ks::ScreenRect a = RectOf(group[i]);
                EXPECT_GE(a.min.x, 0.0f) << group[i];
                EXPECT_GE(a.min.y, 0.0f) << group[i];
                EXPECT_LE(a.max.x, static_cast<float>(size.x)) << group[i];
                EXPECT_LE(a.max.y, static_cast<float>(size.y)) << group[i];
                for (std::size_t j = i + 1; j < group.size(); ++j)
                {
                    if (!nested(group[i], group[j]))
                    {
                        EXPECT_FALSE(Overlap(a, RectOf(group[j]))) << group[i] << " and " << group[j];
                    }
                }
            }
        }
    }
}

}  // namespace
