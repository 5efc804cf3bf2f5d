// RenderFrame: the plain description of one frame that the platform side
// builds (from the scene's cameras, renderers and canvases) and a
// RenderBackend draws. It holds no GL or SDL types, so the null backend and
// the tests read the same thing the GL renderer does.
//
//     ks::RenderFrame frame;
//     frame.viewport = {540, 960};
//     frame.camera = ks::MakeCameraView({.position = {0, 8, -10}, .rotation = tilt});
//     frame.meshes.push_back({.mesh = box.get(), .model = m, .baseColor = red});
//     frame.interface.push_back(ks::UiQuad{.min = {10, 10}, .max = {110, 40}});
//     backend.Render(frame);
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/color.h"
#include "platform/rendering/mesh.h"

namespace ks
{

struct CameraView
{
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
};

struct DirectionalLight
{
    // The way the light travels, from the sun toward the ground.
    glm::vec3 direction{0.4f, -0.8f, -0.45f};
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.38f, 0.40f, 0.45f, 1.0f};
    bool shadows = true;
    // Shadows are drawn from the camera out to this distance; beyond it the
    // ground is lit as if nothing stood in the way.
    float shadowDistance = 40.0f;
    // 0 leaves shadowed ground as bright as lit ground, 1 leaves only the ambient term.
    float shadowStrength = 0.8f;
};

// The sky behind the world and the haze over distance, from the scene's
// light. Both are off by default: the clear colour shows and nothing fades.
struct Atmosphere
{
    // A gradient from the horizon up to the zenith where nothing was drawn,
    // with a glow around the sun.
    bool sky = false;
    Color zenith{0.33f, 0.55f, 0.86f, 1.0f};
    Color horizon{0.78f, 0.87f, 0.95f, 1.0f};
    float sunGlow = 0.35f;
    // Surfaces fade toward fogColor from fogStart to fogEnd units from the
    // camera; no fog while fogEnd is not past fogStart.
    Color fogColor{0.78f, 0.87f, 0.95f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

// How a transparent draw meets what is behind it.
enum class BlendMode
{
    // Covers it by the colour's alpha: glass, vision cones, dust.
    Alpha,
    // Adds the colour times its alpha to it, so it only ever brightens:
    // sparks, flashes, glints.
    Additive,
};

struct MeshDraw
{
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Color baseColor = Colors::WHITE;
    Color emissionColor = Colors::BLACK;
    // Transparent draws come after every opaque one, back to front, blended
    // by blend, testing depth without writing it.
    bool transparent = false;
    // Read for transparent draws only; an opaque draw covers what is behind it.
    BlendMode blend = BlendMode::Alpha;
    bool castShadows = true;
    // When castShadows, how many of the mesh's triangles, from the first,
    // cast: merged static geometry keeps its casting parts first and the
    // others after them in one mesh.
    std::uint32_t castingTriangles = ALL_TRIANGLES;
    static constexpr std::uint32_t ALL_TRIANGLES = 0xFFFFFFFFu;
    // What the player must always see (the thief): opaque surfaces standing
    // between the camera and it are drawn see-through where they cover it.
    bool keepVisible = false;
};

enum class UiShape
{
    Rectangle,
    RoundedRectangle,
    Circle,
    Ring,
};

enum class FillMethod
{
    None,
    // Left to right (right to left when reversed).
    Horizontal,
    // Clockwise from the top (counter-clockwise when reversed).
    Radial,
};

// A rectangle in screen pixels from the bottom-left corner, shaped and filled.
struct UiQuad
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    Color color = Colors::WHITE;
    UiShape shape = UiShape::Rectangle;
    float cornerRadius = 0.0f;   // pixels, rounded rectangles
    float ringThickness = 0.0f;  // pixels, rings
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillReversed = false;
};

enum class HorizontalAlign
{
    Left,
    Center,
    Right,
};

enum class VerticalAlign
{
    Top,
    Middle,
    Bottom,
};

// A label laid out inside a rectangle in screen pixels; lines break at '\n'.
struct UiText
{
    std::string text;  // UTF-8
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float size = 36.0f;  // pixels from the lowest descender to the highest ascender
    Color color = Colors::WHITE;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    Color outlineColor = Colors::BLACK;
    float outlineWidth = 0.0f;  // pixels; 0 draws no outline
};

using UiDraw = std::variant<UiQuad, UiText>;

// A line segment in the world, one pixel wide: the debug lines of development
// runs. Drawn over the meshes, hidden where a surface stands in front of it.
struct LineDraw
{
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color color = Colors::WHITE;
};

struct RenderFrame
{
    glm::ivec2 viewport{540, 960};  // drawable pixels
    CameraView camera;
    DirectionalLight light;
    Atmosphere atmosphere;
    std::vector<MeshDraw> meshes;
    // Drawn after the meshes, all in one batch.
    std::vector<LineDraw> lines;
    // Drawn over the world in this order, the last one in front.
    std::vector<UiDraw> interface;
};

}  // namespace ks
