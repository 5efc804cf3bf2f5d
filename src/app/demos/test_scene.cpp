/*
 * Builds the render test scene entirely in code: camera and light, solids, a translucent fan, then
 * a canvas with a title, bar, label and joystick. Two components keep it moving: one walks the
 * player box from the joystick and updates the bar and label, the other refills the fan's mesh
 * each frame. BuildRenderTestScene creates everything first and connects the mover to its widgets
 * at the end.
 */
#include "app/demos/test_scene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "app/demos/animation_demo.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/interface.h"
#include "platform/rendering.h"

namespace app
{

namespace
{

using namespace ks;

// Walks the player box by the joystick and keeps the label and bar current.
class BoxMover : public Component
{
public:
    Ref<Joystick> joystick;
    Ref<Image> bar;
    Ref<Text> label;
    float speed = 4.0f;
    float bound = 9.0f;

private:
    void Update() override
    {
        // Without a joystick the direction is zero and the box stands still, while the bar and
        // label still update.
        const glm::vec2 d = joystick ? joystick->Direction() : glm::vec2(0.0f);
        Transform& t = GetTransform();
        // The stick's y becomes world z, so pushing up walks away from the camera.
        glm::vec3 p = t.Position() + glm::vec3(d.x, 0.0f, d.y) * speed * Time::DeltaTime();
        p.x = glm::clamp(p.x, -bound, bound);
        p.z = glm::clamp(p.z, -bound, bound);
        // Measured after the clamp, so pushing against the edge adds nothing: at x = 9, a push to
        // the right leaves the distance unchanged.
        travelled += glm::length(p - t.Position());
        t.SetPosition(p);
        // A zero direction has no heading, so a resting box keeps its last facing.
        if (glm::length(d) > 0.0f)
        {
            t.SetRotation(LookRotation({d.x, 0.0f, d.y}));
        }
        if (bar)
        {
            // Maps the sine's -1 to 1 onto 0 to 1. The bar fills and empties about every 7.9
            // seconds, whatever the box does.
            bar->SetFillAmount(0.5f + 0.5f * std::sin(static_cast<float>(Time::GameTime()) * 0.8f));
        }
        if (label)
        {
            label->text = Format("Travelled {0:N1} m", travelled);
        }
    }

    float travelled = 0.0f;
};

// Rebuilds a fan mesh every frame, sweeping back and forth, the way the
// policemen's vision cones do.
class FanSweeper : public Component
{
public:
    // Shared with the mesh filter, so Start hands it over once and LateUpdate only replaces its
    // contents.
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>("View Mesh");
    float angle = 70.0f;
    float radius = 5.0f;

private:
    void Start() override
    {
        if (auto* filter = GetComponent<MeshFilter>())
        {
            filter->SetMesh(mesh);
        }
    }

    void LateUpdate() override
    {
        // Swings 25 degrees to either side, one full sweep in about 9 seconds.
        const float yaw = 25.0f * std::sin(static_cast<float>(Time::GameTime()) * 0.7f);
        // Vertex 0 is the tip of the fan, shared by every triangle.
        std::vector<glm::vec3> points{glm::vec3(0.0f)};
        std::vector<std::uint32_t> triangles;
        const int steps = 48;
        // Inclusive, because 48 slices need 49 rim points. With an angle of 70 they run from yaw -
        // 35 to yaw + 35 degrees.
        for (int i = 0; i <= steps; ++i)
        {
            const float a =
                glm::radians(yaw - angle * 0.5f + angle * static_cast<float>(i) / steps);
            points.emplace_back(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
            // The first rim point has no neighbour to join yet. Rim point i is vertex i + 1, so i
            // = 1 yields the triangle 0, 1, 2.
            if (i > 0)
            {
                const auto k = static_cast<std::uint32_t>(i);
                triangles.insert(triangles.end(), {0u, k, k + 1});
            }
        }
        mesh->Clear();
        mesh->SetVertices(std::move(points));
        mesh->SetTriangles(std::move(triangles));
        // Comes last, as normals are worked out from the vertices and triangles just set.
        mesh->RecalculateNormals();
    }
};

SceneObject& Solid(const char* name, PrimitiveShape shape, glm::vec3 position, glm::vec3 scale,
                   Color color)
{
    SceneObject& object =
        SceneObject::Create({.name = name, .localPosition = position, .localScale = scale});
    object.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(shape));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(
        std::make_shared<Material>(MaterialDesc{.name = name, .baseColor = color}));
    return object;
}

// Creates a child of parent with a T on it. Equal anchors pin it to one point of the parent, which
// makes sizeDelta its actual size and position its offset from that point.
template <class T>
T& Widget(const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
          glm::vec2 size)
{
    SceneObject& object = SceneObject::Create({.name = name, .parent = &parent.GetTransform()});
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object.AddComponent<T>();
}

}  // namespace

void BuildRenderTestScene()
{
    SceneObject& camera =
        SceneObject::Create({.name = "Main Camera", .localPosition = {0.0f, 12.0f, -11.0f}});
    camera.GetTransform().SetEulerAngles({48.0f, 0.0f, 0.0f});
    camera.AddComponent<Camera>().backgroundColor = {0.53f, 0.70f, 0.86f, 1.0f};
    // Must follow the camera's placement above, because the overview camera copies this pose.
    AddAnimationDemo(camera);

    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>();

    Solid("Ground", PrimitiveShape::Plane, {0.0f, 0.0f, 0.0f}, {2.4f, 1.0f, 2.4f},
          {0.55f, 0.62f, 0.52f, 1.0f});
    // The solids' heights are half their size, so they rest on the ground: 0.75 for a crate 1.5
    // tall.
    Solid("Crate", PrimitiveShape::Box, {-3.5f, 0.75f, 3.0f}, {1.5f, 1.5f, 1.5f},
          {0.85f, 0.45f, 0.25f, 1.0f});
    Solid("Tower", PrimitiveShape::Box, {3.5f, 1.5f, 4.5f}, {1.2f, 3.0f, 1.2f},
          {0.80f, 0.80f, 0.75f, 1.0f});
    Solid("Low Wall", PrimitiveShape::Box, {0.0f, 0.4f, 7.0f}, {6.0f, 0.8f, 0.6f},
          {0.70f, 0.35f, 0.35f, 1.0f});
    Solid("Bollard", PrimitiveShape::Cylinder, {-1.5f, 0.5f, -2.0f}, {0.5f, 0.5f, 0.5f},
          {0.95f, 0.85f, 0.2f, 1.0f});
    SceneObject& player = Solid("Player Box", PrimitiveShape::Box, {0.0f, 0.5f, 0.0f},
                                {1.0f, 1.0f, 1.0f}, {0.25f, 0.45f, 0.90f, 1.0f});

    // Lifted 0.03 off the ground, since two surfaces at the same height would flicker through each
    // other.
    SceneObject& fan =
        SceneObject::Create({.name = "Vision Fan", .localPosition = {3.5f, 0.03f, 0.5f}});
    fan.GetTransform().SetEulerAngles({0.0f, -60.0f, 0.0f});
    // Left empty here; FanSweeper looks it up in Start and gives it the mesh.
    fan.AddComponent<MeshFilter>();
    fan.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(MaterialDesc{
        .name = "Vision", .baseColor = {1.0f, 0.95f, 0.3f, 0.45f}, .transparent = true}));
    fan.AddComponent<FanSweeper>();

    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();

    // Anchored to the top centre of the canvas, so a negative y moves down from the edge.
    auto& title = Widget<Text>("Title", canvas, {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 120.0f});
    title.text = "KICKSTAND";
    title.fontSize = 110.0f;
    title.outlineWidth = 6.0f;
    title.outlineColor = {0.1f, 0.15f, 0.3f, 1.0f};

    auto& track = Widget<Image>("Bar", canvas, {0.5f, 1.0f}, {0.0f, -250.0f}, {760.0f, 64.0f});
    track.shape = UiShape::RoundedRectangle;
    track.cornerRadius = 32.0f;
    track.color = {0.0f, 0.0f, 0.0f, 0.45f};
    // Leaves a margin of 8 on every side of the track: (760 - 744) / 2 and (64 - 48) / 2. Both
    // corner radii are half the height, which rounds the ends fully.
    auto& fill =
        Widget<Image>("Fill", track.GetObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {744.0f, 48.0f});
    fill.shape = UiShape::RoundedRectangle;
    fill.cornerRadius = 24.0f;
    fill.color = {0.30f, 0.90f, 0.40f, 1.0f};
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0.5f);
    auto& label = Widget<Text>("Label", canvas, {0.5f, 1.0f}, {0.0f, -340.0f}, {900.0f, 70.0f});
    label.fontSize = 52.0f;
    label.outlineWidth = 3.0f;

    SceneObject& pad = SceneObject::Create({.name = "Joystick", .parent = &canvas.GetTransform()});
    auto& area = pad.AddComponent<RectTransform>();
    // Spans the full width and the lower 45% of the canvas; the zero sizeDelta adds nothing to
    // that.
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {1.0f, 0.45f};
    area.sizeDelta = {0.0f, 0.0f};
    // Invisible, but it takes the touches for the whole area: the base, rim and handle turn their
    // raycasts off.
    pad.AddComponent<Image>().color = Colors::CLEAR;
    auto& base = Widget<Image>("Base", pad, {0.5f, 0.4f}, {0.0f, 0.0f}, {340.0f, 340.0f});
    base.shape = UiShape::Circle;
    base.color = {1.0f, 1.0f, 1.0f, 0.28f};
    base.raycastTarget = false;
    auto& rim =
        Widget<Image>("Rim", base.GetObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 340.0f});
    rim.shape = UiShape::Ring;
    rim.ringThickness = 8.0f;
    rim.color = {1.0f, 1.0f, 1.0f, 0.7f};
    rim.raycastTarget = false;
    // A child of the base, so its offset is measured from the base's centre.
    auto& knob =
        Widget<Image>("Handle", base.GetObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    knob.shape = UiShape::Circle;
    knob.color = {1.0f, 1.0f, 1.0f, 0.85f};
    knob.raycastTarget = false;
    auto& joystick = pad.AddComponent<Joystick>();
    joystick.background = base.GetObject().GetComponent<RectTransform>();
    joystick.handle = knob.GetObject().GetComponent<RectTransform>();

    auto& mover = player.AddComponent<BoxMover>();
    mover.joystick = joystick;
    mover.bar = fill;
    mover.label = label;
}

}  // namespace app
