// The shipped interface on the screens players have: every element of the
// in-game row, the result screen and the fail screen stays on screen and
// clear of the others, from 9:16 to 9:21, on tablets and in a very tall
// window; and the "DRAG TO MOVE" hint clear of the thief it teaches to move
// at the start of every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "game/game_root.h"
#include "game/player_data.h"
#include "game/shipped_game_fixture.h"
#include "game/thief_stage.h"
#include "thief/bicycle.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/rect_transform.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/mesh_renderer.h"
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

    // The screen rectangle the drawn parts of the object (its meshes' boxes,
    // every corner projected through the main camera) cover.
    static ks::ScreenRect ProjectedRect(const ks::SceneObject& object)
    {
        ks::ScreenRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
        const ks::Camera* camera = ks::Camera::Main();
        EXPECT_NE(camera, nullptr);
        if (camera == nullptr)
        {
            return {};
        }
        for (const ks::MeshRenderer* renderer : object.GetComponentsInChildren<ks::MeshRenderer>())
        {
            const auto* filter = renderer->GetObject().GetComponent<ks::MeshFilter>();
            if (filter == nullptr || !filter->GetMesh())
            {
                continue;
            }
            const ks::MeshBounds box = filter->GetMesh()->GetBounds();
            const glm::mat4& toWorld = renderer->GetTransform().LocalToWorldMatrix();
            for (int corner = 0; corner < 8; ++corner)
            {
                const glm::vec3 local{(corner & 1) != 0 ? box.max.x : box.min.x,
                                      (corner & 2) != 0 ? box.max.y : box.min.y,
                                      (corner & 4) != 0 ? box.max.z : box.min.z};
                const glm::vec3 screen =
                    camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
                rect.min = glm::min(rect.min, glm::vec2(screen));
                rect.max = glm::max(rect.max, glm::vec2(screen));
            }
        }
        return rect;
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
         "Canvas/In Game/Progress Bar", "Canvas/In Game/Tutorial",
         "Canvas/In Game/Shop Start/Shop Button"},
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

// The hint shows at every level's start: on the thief stage while the thief
// stands where the level puts him, and on a runner-stage retry, which keeps
// it through the ride, while the thief cycles off. On every phone shape it
// must read beside him, never over him; a thief placed elsewhere or a camera
// framed otherwise shows here.
TEST_F(InterfaceLayoutTest, TheStartHintLeavesTheThiefClearAtEveryLevelsStart)
{
    constexpr int LEVELS = 12;
    // The thief stands still until the first push; the retry's camera
    // swings from the thief stage's framing to the ride's within a second.
    constexpr int STANDING_FRAMES = 10;
    constexpr int RIDING_FRAMES = 120;
    // Checks the hint against what covers the thief at the current frame
    // on every shape, and leaves the screen as headless runs have it.
    auto expectClear = [](const ks::SceneObject& hint, std::vector<const ks::SceneObject*> drawn)
    {
        for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340),
                                      glm::ivec2(1080, 2520), glm::ivec2(1536, 2048)})
        {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
            ks::Screen::SetSize(size);
            const ks::ScreenRect text = hint.GetComponent<ks::RectTransform>()->Rect();
            EXPECT_GE(text.min.y, 0.0f);
            for (const ks::SceneObject* object : drawn)
            {
                const ks::ScreenRect figure = ProjectedRect(*object);
                ASSERT_LT(figure.min.y, figure.max.y) << object->Name() << " is drawn";
                // On screen, or the measure says nothing.
                EXPECT_GT(figure.max.y, 0.0f) << object->Name();
                EXPECT_LT(figure.min.y, static_cast<float>(size.y)) << object->Name();
                EXPECT_FALSE(Overlap(text, figure))
                    << object->Name() << ": hint y " << text.min.y << ".." << text.max.y
                    << ", drawn y " << figure.min.y << ".." << figure.max.y;
            }
        }
        ks::Screen::SetSize(ks::Screen::DEFAULT_SIZE);
    };
    auto startIn = [this](GameRoot::States state)
    {
        engine.Scenes().LoadSceneAsync("Loading");
        return runner.RunUntil(
            [state]
            {
                const GameRoot* root = ks::FindFirstOfType<GameRoot>();
                return root != nullptr && root->CurrentState() == state &&
                       ks::FindObject("Tutorial") != nullptr;
            },
            60);
    };
    for (int level = 1; level <= LEVELS; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayerData::Instance().SetCurrentLevel(level);
        ASSERT_TRUE(startIn(GameRoot::States::Thief)) << "the level starts with the hint";
        for (int frame = 0; frame < STANDING_FRAMES && !HasFatalFailure(); ++frame)
        {
            SCOPED_TRACE("thief stage, frame " + std::to_string(frame));
            expectClear(*ks::FindObject("Tutorial"), {&ThiefStage::Instance().PlayerObject()});
            Frames(1);
        }
        // The retry after a fall in the ride starts it at once on the
        // bicycle that was ridden.
        const std::vector<Thief::Bicycle*> bicycles = ThiefStage::Instance().Bicycles();
        ASSERT_FALSE(bicycles.empty());
        const std::string ridden = bicycles.front()->GetObject().Name();
        store.WriteText("SavedBicycleName", ridden);
        ASSERT_TRUE(startIn(GameRoot::States::Runner)) << "the retry keeps the hint";
        for (int frame = 0; frame < RIDING_FRAMES && !HasFatalFailure(); ++frame)
        {
            SCOPED_TRACE("retry on " + ridden + ", frame " + std::to_string(frame));
            const ks::SceneObject* hint = ks::FindObject("Tutorial");
            ASSERT_NE(hint, nullptr) << "the retry keeps the hint";
            expectClear(*hint, {&ThiefStage::Instance().PlayerObject(), ks::FindObject(ridden)});
            Frames(1);
        }
    }
}

}  // namespace
