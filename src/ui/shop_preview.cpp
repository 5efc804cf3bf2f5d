/*
 * Keeps one copy of a scene model in front of the main camera, dressed and turning. Show builds
 * the copy, or reuses it when the kind is unchanged, and then puts the skin on. Building resets
 * the copy to its authored pose and measures its middle; LateUpdate uses that offset each frame to
 * place the copy over the window at a distance that gives it the wanted height. Disabling the
 * component destroys the copy, so the next Show builds a new one.
 */
#include "ui/shop_preview.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "game/skin_look.h"
#include "game/stage_finder.h"
#include "game/thief_stage.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/time.h"
#include "platform/math/rotation.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/screen.h"

namespace UI
{

namespace
{

// Finds the live model to copy: below the thief for an outfit, below the stage's first bicycle for
// any other kind. Having no stage or no bicycle gives null.
ks::SceneObject* Source(SkinKind kind, const SkinCatalogue& catalogue)
{
    ThiefStage* stage = FindFirstImplementing<ThiefStage>();
    if (stage == nullptr)
    {
        return nullptr;
    }
    ks::SceneObject* root = nullptr;
    if (kind == SkinKind::Outfit)
    {
        root = &stage->PlayerObject();
    }
    else
    {
        const std::vector<Thief::Bicycle*> bicycles = stage->Bicycles();
        root = bicycles.empty() ? nullptr : &bicycles.front()->GetObject();
    }
    return root != nullptr ? FindInHierarchy(*root, catalogue.ModelFor(kind)) : nullptr;
}

// Searches depth first, a node before its children, so the first of several equal names wins. The
// result points into the caller's document and must not outlive it.
const ks::Json* FindNode(const ks::Json& node, const std::string& name)
{
    if (!node.is_object())
    {
        return nullptr;
    }
    if (node.value("name", std::string()) == name)
    {
        return &node;
    }
    if (const auto children = node.find("children");
        children != node.end() && children->is_array())
    {
        for (const ks::Json& child : *children)
        {
            if (const ks::Json* found = FindNode(child, name))
            {
                return found;
            }
        }
    }
    return nullptr;
}

// Accepts only an array of exactly three numbers: [1, 2] or a missing key gives the fallback,
// which is how a part with no authored scale gets 1 and not 0.
glm::vec3 Vector(const ks::Json& node, const char* key, glm::vec3 fallback)
{
    const auto value = node.find(key);
    if (value == node.end() || !value->is_array() || value->size() != 3 ||
        !std::all_of(value->begin(), value->end(), [](const ks::Json& n) { return n.is_number(); }))
    {
        return fallback;
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

// The live model stands in whatever pose its animation left it (sitting on
// the bicycle after a win): the copy's parts go back to the template's
// authored local poses, matched by name below the model.
void RestPose(ks::SceneObject& object, const ks::Json& node, bool isRoot)
{
    ks::Transform& transform = object.GetTransform();
    // The root's own pose is set by MakeCopy, so only the parts below it are restored here.
    if (!isRoot)
    {
        transform.SetLocalPositionAndRotation(Vector(node, "position", glm::vec3(0.0f)),
                                              ks::FromEuler(Vector(node, "rotation", glm::vec3(0.0f))));
        transform.SetLocalScale(Vector(node, "scale", glm::vec3(1.0f)));
    }
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array())
    {
        return;
    }
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        ks::SceneObject& child = transform.GetChild(i).GetObject();
        for (const ks::Json& authored : *children)
        {
            if (authored.is_object() && authored.value("name", std::string()) == child.Name())
            {
                RestPose(child, authored, false);
                // The first entry of that name is used; a part without an entry keeps the pose it
                // was copied with.
                break;
            }
        }
    }
}

}  // namespace

void ShopPreview::Show(SkinKind kind, const SkinItem* item)
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    if (catalogue == nullptr)
    {
        return;
    }
    // Another item of the same kind only changes the skin, so the copy keeps its place in the
    // turn. A copy that could not be made is tried again at the next Show.
    if (!model || kind != shownKind)
    {
        Drop();
        model = MakeCopy(kind);
        shownKind = kind;
    }
    if (model)
    {
        WearSkin(*model, kind, item, *catalogue);
    }
}

ks::SceneObject* ShopPreview::MakeCopy(SkinKind kind)
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    ks::SceneObject* source = catalogue != nullptr ? Source(kind, *catalogue) : nullptr;
    if (source == nullptr)
    {
        return nullptr;
    }
    ks::SceneObject& copy = ks::Instantiate(*source);
    std::string error;
    const ks::Template authored = ks::Template::Load(catalogue->TemplateFor(kind), error);
    if (const ks::Json* node =
            authored ? FindNode(*authored.Root(), catalogue->ModelFor(kind)) : nullptr)
    {
        // Must come before the measuring below, which would otherwise take the middle of the
        // animated pose.
        RestPose(copy, *node, true);
    }
    copy.SetName("Shop Preview");
    // At the origin, unrotated and at scale 1, world positions equal offsets from the root, which
    // the measuring relies on.
    copy.GetTransform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.GetTransform().SetLocalScale(glm::vec3(1.0f));
    // The middle of the drawn parts, so the copy turns about its own centre.
    glm::vec3 low(std::numeric_limits<float>::max());
    // lowest() and not min(), which for a float is the smallest positive value and would lose
    // negative coordinates.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(copy))
    {
        const glm::vec3 p = renderer->GetTransform().Position();
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Without renderers low stays above high and the offset is zero. Parts from (-0.2, 0, 0) to
    // (0.2, 1.8, 0) give (0, 0.9, 0); what counts is the position of each part's transform, not
    // the extent of its mesh.
    centreOffset = low.x <= high.x ? (low + high) * 0.5f : glm::vec3(0.0f);
    return &copy;
}

void ShopPreview::LateUpdate()
{
    // Wrapped at 360 so the angle does not grow and lose precision; at 60 degrees per second a
    // full turn takes 6 seconds.
    angle = std::fmod(angle + turnSpeed * ks::Time::UnscaledDeltaTime(), 360.0f);
    const ks::Camera* camera = ks::Camera::Main();
    if (!model || camera == nullptr || !window)
    {
        return;
    }
    // Far enough that the model spans `fill` of the window's height.
    const ks::ScreenRect rect = window->Rect();
    const float screenHeight = static_cast<float>(ks::Screen::Size().y);
    const float share = screenHeight > 0.0f ? rect.Size().y / screenHeight : 1.0f;
    const float size = shownKind == SkinKind::Outfit ? figureSize : bicycleSize;
    const float halfView = glm::radians(camera->fieldOfView) * 0.5f;
    // The view is 2 * tan(halfView) * distance high, and the model is to take fill * share of it.
    // With a 60 degree view, size 1.9, fill 0.8 and a window half the screen high, that is 1.9 /
    // 0.462, about 4.11 units. The floor of 0.001 prevents a division by zero when the window has
    // no height.
    const float distance = size / std::max(fill * share * 2.0f * std::tan(halfView), 1e-3f);
    const glm::vec3 centre =
        camera->ScreenToWorldPoint(glm::vec3(rect.Center(), distance));

    // Upright, facing the camera's way back, turning about the vertical.
    const glm::vec3 forward = camera->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // The yaw that turns the model's +z against the camera's forward: looking along +z gives a
    // half turn. Leaving out forward.y keeps the model upright under a tilted camera.
    const float facing = glm::degrees(std::atan2(-forward.x, -forward.z));
    const glm::quat turn = glm::angleAxis(glm::radians(facing + angle), glm::vec3(0.0f, 1.0f, 0.0f));
    ks::Transform& transform = model->GetTransform();
    // The offset is rotated along with the model, so its middle stays on the centre at any angle.
    // With the offset (0, 0.9, 0) the root sits 0.9 below it.
    transform.SetPositionAndRotation(centre - turn * centreOffset, turn);
}

void ShopPreview::OnDisable()
{
    Drop();
}

void ShopPreview::Drop()
{
    if (model)
    {
        ks::Destroy(*model);
    }
    // Cleared here so that Show and LateUpdate see no model at once, whenever the destruction
    // takes effect.
    model = nullptr;
}

void Describe(ks::Fields<ShopPreview>& f)
{
    f.Field("window", &ShopPreview::window);
    f.Field("turnSpeed", &ShopPreview::turnSpeed);
    // The minimums here and on the sizes below keep the distance in LateUpdate above zero and its
    // divisor away from it.
    f.Field("fill", &ShopPreview::fill, {.min = 0.05, .max = 1.0});
    f.Field("figureSize", &ShopPreview::figureSize, {.min = 0.01});
    f.Field("bicycleSize", &ShopPreview::bicycleSize, {.min = 0.01});
}

namespace
{
const ks::ComponentType<ShopPreview> SHOP_PREVIEW_COMPONENT("ShopPreview");
}

}  // namespace UI
