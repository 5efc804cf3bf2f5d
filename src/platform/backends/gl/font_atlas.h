// FontAtlas: one TrueType font rasterised as signed distance fields into a
// single-channel atlas, glyph by glyph as texts first use them. A distance
// field scales to any label size and gives the outline for free: the shader
// reads how far a pixel is from the glyph's edge.
//
//     ks::gl::FontAtlas font;
//     if (!font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) { ... }
//     std::vector<ks::gl::GlyphQuad> quads;
//     font.Layout(label, quads);   // screen-space quads with atlas coordinates
//     if (font.Dirty()) { upload font.Pixels(); font.ClearDirty(); }
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rendering/render_frame.h"

namespace ks::gl
{

struct GlyphQuad
{
    glm::vec2 min{0.0f};  // screen pixels
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // atlas coordinates; uvMin is the glyph's bottom-left
    glm::vec2 uvMax{0.0f};
};

class FontAtlas
{
public:
    static constexpr int ATLAS_SIZE = 1024;
    // The pixel height glyphs are rasterised at and the distance (in those
    // pixels) the field spans on each side of an edge.
    static constexpr float BAKE_HEIGHT = 48.0f;
    static constexpr int FIELD_PADDING = 8;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False (with an error naming the file) when the font is missing or broken.
    bool Load(const std::string& path);
    bool Loaded() const { return loaded; }

    // Appends the quads of a label laid out in its rectangle.
    void Layout(const UiText& text, std::vector<GlyphQuad>& out);
    // The width in pixels of the widest line at the given size.
    float MeasureWidth(std::string_view text, float size);

    // The screen distance, per unit of field value, at a given label size:
    // what the shader multiplies a sampled value by to get pixels.
    static float FieldScale(float size) { return 2.0f * FIELD_PADDING * size / BAKE_HEIGHT; }

    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    bool Dirty() const { return dirty; }
    void ClearDirty() { dirty = false; }

private:
    struct Glyph
    {
        glm::vec2 offset{0.0f};  // bottom-left of the bitmap from the pen, baked pixels, y up
        glm::vec2 size{0.0f};    // baked pixels
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
        int index = 0;  // the font's glyph index, for kerning
    };

    const Glyph& GetGlyph(char32_t codepoint);
    bool Place(int width, int height, int& x, int& y);

    struct FontData;
    std::unique_ptr<FontData> font;
    bool loaded = false;
    float scale = 1.0f;
    float ascent = 0.0f;  // baked pixels
    float descent = 0.0f;
    float lineGap = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<std::uint8_t> pixels;
    bool dirty = true;
    int shelfX = 1;
    int shelfY = 1;
    int shelfHeight = 0;
};

// Decodes UTF-8; a broken sequence reads as U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace ks::gl
