#include "platform/rendering/scene_renderer.h"

#include <algorithm>
#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/interface/interface_system.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/physics_queries.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/light.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/screen.h"
#include "platform/rendering/static_geometry.h"

namespace ks
{

SceneRenderer::SceneRenderer(Engine& e, RenderBackend& b)
    : engine(&e), backend(b), self(std::make_shared<SceneRenderer*>(this))
{
    engine->SetFramesDrawn(backend.WantsFrames());
    hook = engine->AddFrameHook(
        FramePhase::Render,
        [weak = std::weak_ptr<SceneRenderer*>(self)](float)
        {
            if (const auto renderer = weak.lock();
                renderer && *renderer != nullptr && (*renderer)->backend.WantsFrames())
            {
                SceneRenderer& r = **renderer;
                BuildFrame(r.frame);
                r.backend.Render(r.frame);
            }
        });
}

SceneRenderer::~SceneRenderer()
{
    *self = nullptr;
    // An engine that has already gone took its hooks with it; one that is not
    // current is left holding a hook that does nothing now.
    if (Engine::Current() == engine)
    {
        engine->RemoveFrameHook(hook);
        engine->SetFramesDrawn(true);
    }
}

namespace
{

// The renderers of the scenes that are not merged into static geometry, in
// scene order. A street's merged parts are thousands of renderers that a
// frame would otherwise visit one by one only to leave out; the list is
// made again when the scenes' renderers or what is merged changed, which
// comparing the engine's list with the one it was made from tells cheaply.
const std::vector<const MeshRenderer*>& Unmerged(const std::vector<MeshRenderer*>& all)
{
    static std::vector<const MeshRenderer*> madeFrom;
    static std::vector<const MeshRenderer*> unmerged;
    static std::uint64_t generation = 0;
    const bool same = generation == MeshRenderer::MergeGeneration() &&
                      madeFrom.size() == all.size() &&
                      std::equal(all.begin(), all.end(), madeFrom.begin());
    if (!same)
    {
        generation = MeshRenderer::MergeGeneration();
        madeFrom.assign(all.begin(), all.end());
        unmerged.clear();
        for (const MeshRenderer* renderer : all)
        {
            if (!renderer->Merged())
            {
                unmerged.push_back(renderer);
            }
        }
    }
    return unmerged;
}

}  // namespace

void SceneRenderer::BuildFrame(RenderFrame& into)
{
    into.viewport = Screen::Size();
    into.camera = CameraView{};
    into.light = DirectionalLight{};
    into.atmosphere = Atmosphere{};
    into.meshes.clear();
    into.lines.clear();
    into.interface.clear();
    if (Engine::Current() == nullptr)
    {
        return;
    }
    if (const Camera* camera = Camera::Main())
    {
        into.camera.view = camera->ViewMatrix();
        into.camera.projection = camera->ProjectionMatrix();
        into.camera.position = camera->GetTransform().Position();
        into.camera.nearPlane = camera->nearClipPlane;
        into.camera.farPlane = camera->farClipPlane;
        into.camera.clearColor = camera->backgroundColor;
    }
    for (const Light* light : Engine::Current()->AllOfType<Light>())
    {
        if (!light->IsActiveAndEnabled())
        {
            continue;
        }
        into.light.direction = light->GetTransform().Forward();
        into.light.color = light->color;
        into.light.intensity = light->intensity;
        into.light.ambient = light->ambientColor;
        into.light.shadows = light->shadows;
        into.light.shadowStrength = light->shadowStrength;
        into.light.shadowDistance = light->shadowDistance;
        into.atmosphere = {.sky = light->sky,
                           .zenith = light->skyColor,
                           .horizon = light->horizonColor,
                           .sunGlow = light->sunGlow,
                           .fogColor = light->fogColor,
                           .fogStart = light->fogStart,
                           .fogEnd = light->fogEnd};
        break;
    }
    // Merged static geometry first: one draw per merged mesh, in its
    // object's place; its parts are left out below.
    for (StaticGeometry* geometry : Engine::Current()->AllOfType<StaticGeometry>())
    {
        if (!geometry->IsActiveAndEnabled())
        {
            continue;
        }
        const glm::mat4& model = geometry->GetTransform().LocalToWorldMatrix();
        for (const StaticGeometry::Batch& batch : geometry->Batches())
        {
            into.meshes.push_back({.mesh = batch.mesh.get(),
                                   .model = model,
                                   .baseColor = Colors::WHITE,
                                   .emissionColor = Colors::BLACK,
                                   .castShadows = batch.castingTriangles > 0,
                                   .castingTriangles = batch.castingTriangles});
        }
    }
    for (const MeshRenderer* renderer : Unmerged(Engine::Current()->AllOfType<MeshRenderer>()))
    {
        if (!renderer->IsActiveAndEnabled())
        {
            continue;
        }
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (filter == nullptr || !filter->GetMesh())
        {
            continue;
        }
        MeshDraw draw;
        draw.mesh = filter->GetMesh().get();
        draw.model = renderer->GetTransform().LocalToWorldMatrix();
        draw.baseColor = renderer->EffectiveColor(Material::BASE_COLOR);
        draw.emissionColor = renderer->EffectiveColor(Material::EMISSION_COLOR);
        draw.transparent = renderer->Transparent();
        draw.castShadows = renderer->castShadows && !draw.transparent;
        draw.keepVisible = renderer->keepVisible;
        into.meshes.push_back(draw);
    }
    const Camera* main = Camera::Main();
    ParticleEffect::CollectDraws(
        main != nullptr ? main->GetTransform().Rotation() : glm::quat(1, 0, 0, 0), into.meshes);
    InterfaceSystem::CollectDraws(into.interface);
    // Collected only while debug lines are on (development runs), so this is
    // empty in tests and play.
    for (const DebugLine& line : Physics::DebugLines())
    {
        into.lines.push_back({line.from, line.to, line.color});
    }
}

}  // namespace ks
