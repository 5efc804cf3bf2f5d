/*
 * Builds the animation showcase in code, without a scene file. A figure is put together from empty
 * joints and primitive parts, then given a circular walk and an animator. Two virtual cameras are
 * made for the brain on the main camera to choose between. The key component is wired last, once
 * the camera, shaker and figure it acts on exist, and it polls the input every frame.
 */
#include "app/demos/animation_demo.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "platform/animation.h"
#include "platform/camera_shaker.h"
#include "platform/cameras.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/input.h"
#include "platform/rendering.h"

namespace app
{

namespace
{

using namespace ks;

// Walks its object round a circle, facing the way it goes.
class CircleWalker : public Component
{
public:
    glm::vec3 centre{0.0f};
    float radius = 3.0f;
    float speed = 1.4f;  // units per second, an easy walk

private:
    void Update() override
    {
        // Distance over radius gives radians: 1.4 / 3 is about 0.47 a second, so a lap takes about
        // 13.5 seconds. The radius must not be zero.
        angle += speed / radius * Time::DeltaTime();
        const glm::vec3 offset{std::sin(angle) * radius, 0.0f, std::cos(angle) * radius};
        GetTransform().SetPosition(centre + offset);
        // This is the derivative of the offset, hence the tangent of the circle. At angle 0 the
        // figure stands on the +z side of the centre and faces +x.
        GetTransform().SetRotation(LookRotation({std::cos(angle), 0.0f, -std::sin(angle)}));
    }

    float angle = 0.0f;
};

// The development keys.
class DemoKeys : public Component
{
public:
    // The object rather than its camera component, because C switches the view by activating and
    // deactivating it.
    Ref<SceneObject> closeCamera;
    Ref<CameraShaker> shaker;
    Ref<Transform> figure;

private:
    void Update() override
    {
        const InputSystem* input = InputSystem::Current();
        if (input == nullptr)
        {
            return;
        }
        if (input->KeyPressedThisFrame(Key::C) && closeCamera)
        {
            closeCamera->SetActive(!closeCamera->ActiveSelf());
        }
        if (input->KeyPressedThisFrame(Key::X) && shaker)
        {
            shaker->Shake(0.6f, 0.35f, 14.0f);
        }
        if (input->KeyPressedThisFrame(Key::Space) && figure)
        {
            // The head joint sits at 0.9 + 0.1 + 0.62 = 1.62 above the root, so the sparks start
            // at head height.
            Burst(figure->Position() + glm::vec3(0.0f, 1.6f, 0.0f));
        }
    }

    static void Burst(const glm::vec3& at)
    {
        std::string error;
        // Loaded on each press; a failure is logged and costs only this burst.
        const Template sparks = Template::Load("templates/effects/Sparks.template", error);
        if (!sparks)
        {
            Debug::LogError(error);
            return;
        }
        // The template plays on creation and destroys itself when done.
        Instantiate(sparks, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

// Position and scale are relative to the parent joint. Each part gets a material of its own, so
// recolouring one leaves the others alone.
SceneObject& Part(const char* name, Transform& parent, PrimitiveShape shape, glm::vec3 position,
                  glm::vec3 scale, Color color)
{
    SceneObject& object = SceneObject::Create(
        {.name = name, .parent = &parent, .localPosition = position, .localScale = scale});
    object.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(shape));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(
        std::make_shared<Material>(MaterialDesc{.name = name, .baseColor = color}));
    return object;
}

// Joints keep the default scale. A scale set here would be inherited by every joint and part
// below; sizes belong on the parts.
Transform& Joint(const char* name, Transform& parent, glm::vec3 position)
{
    return SceneObject::Create({.name = name, .parent = &parent, .localPosition = position})
        .GetTransform();
}

// The figures' rig (docs/animation.md): joints are empty objects at the
// pivots, the visible parts hang below them.
SceneObject& Figure(const char* name, Color cloth, Color skin)
{
    SceneObject& root = SceneObject::Create(name);
    // The hips must stay the root's first child: AddAnimationDemo aims the close camera at child
    // 0.
    Transform& hips = Joint("Hips", root.GetTransform(), {0.0f, 0.9f, 0.0f});
    Part("Pelvis", hips, PrimitiveShape::Box, {0, 0, 0}, {0.42f, 0.2f, 0.26f}, cloth);
    Transform& spine = Joint("Spine", hips, {0.0f, 0.1f, 0.0f});
    // Raised by half its height of 0.56, so the box stands on the spine pivot and bends from the
    // waist.
    Part("Torso", spine, PrimitiveShape::Box, {0, 0.28f, 0}, {0.46f, 0.56f, 0.28f}, cloth);
    Transform& head = Joint("Head", spine, {0.0f, 0.62f, 0.0f});
    Part("Face", head, PrimitiveShape::Sphere, {0, 0.17f, 0}, {0.3f, 0.32f, 0.3f}, skin);
    // The two sides differ only in name and in the sign of x. Each sleeve hangs below its joint,
    // so turning the joint swings the arm from the shoulder.
    for (const auto& [joint, x] : {std::pair{"LeftArm", -0.3f}, std::pair{"RightArm", 0.3f}})
    {
        Transform& arm = Joint(joint, spine, {x, 0.52f, 0.0f});
        Part("Sleeve", arm, PrimitiveShape::Capsule, {0, -0.27f, 0}, {0.13f, 0.28f, 0.13f}, skin);
    }
    for (const auto& [joint, x] : {std::pair{"LeftLeg", -0.12f}, std::pair{"RightLeg", 0.12f}})
    {
        Transform& leg = Joint(joint, hips, {x, -0.05f, 0.0f});
        Part("Trouser", leg, PrimitiveShape::Capsule, {0, -0.4f, 0}, {0.17f, 0.4f, 0.17f}, cloth);
    }
    return root;
}

}  // namespace

void AddAnimationDemo(SceneObject& mainCamera)
{
    // A root that is already set is kept.
    if (Resources::Root().empty())
    {
        Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    }

    SceneObject& thief = Figure("Thief", {0.2f, 0.2f, 0.25f, 1.0f}, {0.95f, 0.78f, 0.62f, 1.0f});
    auto& walker = thief.AddComponent<CircleWalker>();
    walker.centre = {0.0f, 0.0f, 2.0f};
    auto& animator = thief.AddComponent<Animator>();
    animator.controller = "animations/thief.controller";
    animator.SetBool("Walk", true);

    SceneObject& overview = SceneObject::Create("Overview Camera");
    // Copied before the brain is added below, while the main camera still has the pose its caller
    // gave it.
    overview.GetTransform().SetPositionAndRotation(mainCamera.GetTransform().Position(),
                                                   mainCamera.GetTransform().Rotation());
    overview.AddComponent<VirtualCamera>().priority = 10;

    // Starts inactive, so the overview is the first view.
    SceneObject& close = SceneObject::Create({.name = "Close Camera", .active = false});
    auto& closeCamera = close.AddComponent<VirtualCamera>();
    // Higher than the overview's 10, so activating this object is enough to take over the view and
    // deactivating it gives the view back.
    closeCamera.priority = 20;
    closeCamera.blendTime = 1.2f;
    closeCamera.follow = thief.GetTransform();
    closeCamera.followOffset = {0.0f, 3.0f, -4.5f};
    closeCamera.lookAt = thief.GetTransform().GetChild(0);

    mainCamera.AddComponent<CameraBrain>();
    auto& shaker = mainCamera.AddComponent<CameraShaker>();

    auto& keys = SceneObject::Create("Demo Keys").AddComponent<DemoKeys>();
    keys.closeCamera = close;
    keys.shaker = shaker;
    keys.figure = thief.GetTransform();
}

}  // namespace app
