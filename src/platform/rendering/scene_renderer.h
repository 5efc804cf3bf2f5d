// SceneRenderer: the frame's render step. It turns the loaded scenes into a
// RenderFrame (the main camera, the first Light, the merged meshes of every
// StaticGeometry, every other enabled MeshRenderer whose object's MeshFilter
// has a mesh, the particles of every live
// ParticleEffect, then every canvas, and the debug lines drawn this frame)
// and hands it to a backend: the GL renderer in play and screenshots, the
// null one in logic tests.
//
//     ks::NullRenderBackend backend;
//     ks::SceneRenderer renderer(engine, backend);   // renders in every frame's render step
//     engine.Step();
//     EXPECT_EQ(backend.LastFrame().meshes.size(), 3u);
//
// It may go before or after its engine. The frame's mesh pointers are those of the filters: valid
// until a filter changes its mesh or its object is destroyed.
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/rendering/render_backend.h"

namespace ks
{

class SceneRenderer
{
public:
    SceneRenderer(Engine& engine, RenderBackend& backend);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The frame the loaded scenes describe now.
    static void BuildFrame(RenderFrame& into);

    RenderStats LastStats() const { return backend.LastStats(); }

private:
    Engine* engine;
    RenderBackend& backend;
    FrameHookId hook;
    RenderFrame frame;
    // What the engine's hook reaches this renderer through; cleared when it goes.
    std::shared_ptr<SceneRenderer*> self;
};

}  // namespace ks
