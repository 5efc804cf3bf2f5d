// A small interface for the reward tests: a main camera looking along +Z from
// z = -10, a canvas with the icons' container and a counter icon near the
// top-right, and an icon template (a RewardItem with a plain activator and a
// world attacher) written into a throwaway assets folder.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/interface/image.h"
#include "platform/interface/rect_transform.h"
#include "platform/interface/text.h"
#include "platform/rendering/camera.h"
#include "platform/screen_position.h"
#include "rewards/reward_collector.h"
#include "support/asset_folder.h"
#include "support/root_canvas.h"

namespace rewards_test
{

constexpr const char* ICON_TEMPLATE = R"({"name": "Icon", "components": [
  {"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
  {"type": "UIActivator"},
  {"type": "ToWorldAttacher"},
  {"type": "RewardItem", "fields": {"activator": "Icon", "toWorldAttacher": "Icon"}}]})";

struct RewardScene
{
    RewardScene()
    {
        assets.Write("templates/ui/Icon.template", ICON_TEMPLATE);
        ks::Resources::SetRoot(assets.Path());
        std::string error;
        icon = ks::Template::Load("templates/ui/Icon.template", error);

        ks::SceneObject& eye = ks::SceneObject::Create("Main Camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<ks::Camera>();
        ks::SceneObject& canvasObject = ks::testing::CreateRootCanvas();
        container =
            &ks::SceneObject::Create({.name = "Icons", .parent = &canvasObject.GetTransform()})
                 .AddComponent<ks::RectTransform>();
        destination =
            &ks::SceneObject::Create({.name = "Counter", .parent = &canvasObject.GetTransform()})
                 .AddComponent<ks::RectTransform>();
        destination->anchoredPosition = {400, 800};
    }
    ~RewardScene() { ks::Resources::SetRoot({}); }

    // Wires a collector on an object of its own.
    template <class C>
    C& AddCollector(const std::string& name)
    {
        auto& collector = ks::SceneObject::Create(name).AddComponent<C>();
        collector.rewardItemTemplate = icon;
        collector.container = container;
        collector.destination = destination;
        return collector;
    }

    glm::vec2 ScreenOf(const glm::vec3& world) const
    {
        const glm::vec3 s = ks::ScreenPosition(*camera, world);
        return {s.x, s.y};
    }

    ks::testing::AssetFolder assets;
    ks::Template icon;
    ks::Camera* camera = nullptr;
    ks::RectTransform* container = nullptr;
    ks::RectTransform* destination = nullptr;
};

}  // namespace rewards_test
