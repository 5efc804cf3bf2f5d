// RenderBackend: what draws a RenderFrame. The GL renderer
// (backends/gl/gl_renderer.h) draws to a window or offscreen; the
// NullRenderBackend here draws nothing and keeps the frame, so logic tests
// and headless runs use the same components without a GPU.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rendering/render_frame.h"

namespace ks
{

struct RenderStats
{
    int drawCalls = 0;        // every draw call of the frame, all passes
    int shadowDrawCalls = 0;  // of which in the shadow pass
    int interfaceDrawCalls = 0;
    int meshDraws = 0;  // MeshDraws submitted
    int culled = 0;     // of which left out, wholly beyond the fog
    // Of the others, those left out of the view pass, wholly outside the
    // view (a shadow caster among them still draws its shadow).
    int outsideView = 0;
    int lines = 0;      // LineDraws submitted
    std::int64_t triangles = 0;
};

// A frame read back from the GPU: rows from the top, 4 bytes (RGBA) a pixel.
struct PixelImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel x from the left, y from the bottom (screen convention).
    Color At(int x, int y) const;
};

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;

    virtual void Render(const RenderFrame& frame) = 0;
    // False when the backend would throw the frame away: the scene renderer
    // then builds none.
    virtual bool WantsFrames() const { return true; }
    virtual RenderStats LastStats() const = 0;
    // The last rendered frame; empty when the backend keeps no pixels.
    virtual std::optional<PixelImage> ReadPixels() = 0;
};

class NullRenderBackend final : public RenderBackend
{
public:
    // What becomes of the frames: kept for a test to read, or never built
    // (headless runs, where nobody looks at them).
    enum class Frames
    {
        Kept,
        NotBuilt,
    };

    explicit NullRenderBackend(Frames what = Frames::Kept) : keep(what) {}

    void Render(const RenderFrame& frame) override;
    bool WantsFrames() const override { return keep == Frames::Kept; }
    RenderStats LastStats() const override { return stats; }
    std::optional<PixelImage> ReadPixels() override { return std::nullopt; }

    const RenderFrame& LastFrame() const { return last; }
    int FramesRendered() const { return frames; }

private:
    Frames keep;
    RenderFrame last;
    RenderStats stats;
    int frames = 0;
};

}  // namespace ks
