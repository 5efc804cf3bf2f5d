// GlRenderer: draws a RenderFrame with OpenGL ES 3.0 into the current
// context's default framebuffer (a window, or SDL's offscreen surface).
//
// Per frame: a shadow map from the directional light over the part of the
// view within the light's shadow distance; the opaque meshes, batched by mesh
// into instanced draws (each pass leaving out what lies wholly outside it); the transparent meshes back to front, blended by
// alpha or added (MeshDraw::blend), testing depth without writing it; the
// frame's lines in one draw, depth tested; all of it into a 4x multisampled
// target that is resolved, then the interface on top, then a copy to the
// window.
//
//     ks::gl::GlRenderer renderer;   // needs a current GL ES 3.0 context
//     renderer.Render(frame);
//     window.Swap();
//     std::optional<ks::PixelImage> shot = renderer.ReadPixels();
#pragma once

#include <memory>
#include <string>

#include "platform/rendering/render_backend.h"

namespace ks::gl
{

struct GlRendererDesc
{
    int samples = 4;  // anti-aliasing; lowered to what the driver offers
    int shadowMapSize = 2048;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

class GlRenderer final : public RenderBackend
{
public:
    explicit GlRenderer(const GlRendererDesc& desc = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when a shader failed to build (the error log says which).
    bool Valid() const;
    int Samples() const;

    void Render(const RenderFrame& frame) override;
    RenderStats LastStats() const override;
    // The last frame as it was before it was copied to the window.
    std::optional<PixelImage> ReadPixels() override;
    // Blocks until the GPU has finished every frame handed to it (for
    // measuring; play never needs it).
    void WaitIdle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Writes rows-from-the-top RGBA pixels as a PNG; false (with an error naming
// the file) when it cannot be written.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace ks::gl
