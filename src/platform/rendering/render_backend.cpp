/*
 * Reads single pixels out of a captured image and gives the null backend its bookkeeping.
 */
#include "platform/rendering/render_backend.h"

namespace ks
{

Color PixelImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        return Colors::CLEAR;
    }
    // Rows are stored from the top, so y is flipped: at height 4, y = 0 reads row 3.
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

void NullRenderBackend::Render(const RenderFrame& frame)
{
    last = frame;
    stats = {};
    stats.meshDraws = static_cast<int>(frame.meshes.size());
    stats.lines = static_cast<int>(frame.lines.size());
    for (const MeshDraw& draw : frame.meshes)
    {
        // A draw without a mesh still counts in meshDraws but adds no triangles.
        if (draw.mesh != nullptr)
        {
            stats.triangles += static_cast<std::int64_t>(draw.mesh->TriangleCount());
        }
    }
    ++frames;
}

}  // namespace ks
