/*
 * Turns text into textured quads, rasterising each character on first use and caching it by code
 * point. Load must succeed first, as it sets the scale and metrics the rest divides and multiplies
 * by; Layout and MeasureWidth return early without it. Both decode the text, then walk it with
 * GetGlyph, which on a cache miss asks Place for room, writes the pixels and marks the atlas
 * dirty. Glyphs are never evicted, so atlas coordinates handed out stay valid for the life of the
 * object.
 */
#include "platform/backends/gl/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/debug_log.h"

namespace ks::gl
{

// The stb_truetype info keeps a pointer into the file's bytes instead of a copy, so the two live
// and die together and file must not change once info is initialised.
struct FontAtlas::FontData
{
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() : pixels(static_cast<std::size_t>(ATLAS_SIZE * ATLAS_SIZE), 0)
{
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Debug::LogError("Font \"" + path + "\" cannot be read; texts are not drawn");
        return false;
    }
    auto data = std::make_unique<FontData>();
    data->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(data->file.data(), 0);
    if (data->file.empty() || offset < 0 || !stbtt_InitFont(&data->info, data->file.data(), offset))
    {
        Debug::LogError("Font \"" + path + "\" is not a TrueType font; texts are not drawn");
        return false;
    }
    font = std::move(data);
    // Converts font units to baked pixels so that ascent - descent comes to BAKE_HEIGHT. The
    // descent is normally negative, which is why it is subtracted throughout.
    scale = stbtt_ScaleForPixelHeight(&font->info, BAKE_HEIGHT);
    int a = 0;
    int d = 0;
    int g = 0;
    stbtt_GetFontVMetrics(&font->info, &a, &d, &g);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;
    loaded = true;
    return true;
}

// Finds room for a bitmap and returns its lowest corner in x and y, or false with both untouched.
// One texel stays free around each glyph so that linear filtering does not pick up a neighbour:
// from the start at 1, a glyph 20 wide gets x = 1 and the next one x = 22.
bool FontAtlas::Place(int width, int height, int& x, int& y)
{
    // Shelves: glyphs side by side in rows as tall as the tallest in the row.
    if (shelfX + width + 1 > ATLAS_SIZE)
    {
        shelfX = 1;
        shelfY += shelfHeight + 1;
        shelfHeight = 0;
    }
    if (shelfY + height + 1 > ATLAS_SIZE)
    {
        return false;
    }
    x = shelfX;
    y = shelfY;
    shelfX += width + 1;
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

// Returns the cached glyph or makes it. The reference survives later insertions, because an
// unordered_map does not move its elements when it grows.
const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint)
{
    if (auto found = glyphs.find(codepoint); found != glyphs.end())
    {
        return found->second;
    }
    Glyph glyph;
    const auto cp = static_cast<int>(codepoint);
    glyph.index = stbtt_FindGlyphIndex(&font->info, cp);
    if (glyph.index == 0 && codepoint != U'?' && codepoint > U' ')
    {
        // Characters the font lacks show as '?', so a missing glyph is visible.
        const Glyph fallback = GetGlyph(U'?');
        // The copy has the same atlas rectangle as '?', so missing characters cost no atlas space.
        // The test above excludes '?' itself, which ends the recursion even if the font lacks it.
        return glyphs.emplace(codepoint, fallback).first->second;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, glyph.index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int w = 0;
    int h = 0;
    int xoff = 0;
    int yoff = 0;
    // The edge is stored as 128 and the value changes by 128 / 8 = 16 per baked pixel, so it
    // reaches 0 at 8 pixels outside, just where the padding ends. FieldScale and the shader's 0.5
    // threshold depend on this encoding.
    const float distanceScale = 128.0f / static_cast<float>(FIELD_PADDING);
    unsigned char* field = stbtt_GetGlyphSDF(&font->info, scale, glyph.index, FIELD_PADDING, 128,
                                             distanceScale, &w, &h, &xoff, &yoff);
    int x = 0;
    int y = 0;
    // Characters without an outline, such as a space, yield no field: they keep size zero and only
    // move the pen.
    if (field != nullptr && Place(w, h, x, y))
    {
        for (int row = 0; row < h; ++row)
        {
            // The atlas is stored bottom row first, matching GL's texture origin.
            const int atlasRow = y + (h - 1 - row);
            std::copy_n(field + row * w, w,
                        pixels.begin() + static_cast<std::ptrdiff_t>(atlasRow * ATLAS_SIZE + x));
        }
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        // yoff runs downwards from the baseline to the bitmap's top. With yoff = -30 and h = 35
        // the bottom lies at -(-30 + 35) = -5, five pixels below the baseline.
        glyph.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
        const float inv = 1.0f / static_cast<float>(ATLAS_SIZE);
        glyph.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
        glyph.uvMax = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) * inv;
        dirty = true;
    }
    else if (field != nullptr)
    {
        // The blank is cached below like any glyph, so it is not tried again and the warning comes
        // once per character.
        Debug::LogWarning("Font atlas is full; a character is drawn as a blank");
    }
    stbtt_FreeSDF(field, nullptr);
    return glyphs.emplace(codepoint, glyph).first->second;
}

// Uses the same advances and kerning as Layout, so a change to either must be made in both. It can
// also rasterise new glyphs and leave the atlas dirty.
float FontAtlas::MeasureWidth(std::string_view text, float size)
{
    if (!loaded)
    {
        return 0.0f;
    }
    // From baked to screen pixels: at size 24, k is 24 / 48 = 0.5.
    const float k = size / (ascent - descent);
    float widest = 0.0f;
    float pen = 0.0f;
    int previous = 0;
    for (char32_t c : DecodeUtf8(text))
    {
        if (c == U'\n')
        {
            widest = std::max(widest, pen);
            pen = 0.0f;
            // Index 0 means no predecessor, so no kerning reaches across a line break.
            previous = 0;
            continue;
        }
        const Glyph& g = GetGlyph(c);
        if (previous != 0)
        {
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&font->info, previous, g.index)) *
                   scale * k;
        }
        pen += g.advance * k;
        previous = g.index;
    }
    return std::max(widest, pen);
}

void FontAtlas::Layout(const UiText& text, std::vector<GlyphQuad>& out)
{
    if (!loaded || text.text.empty() || text.size <= 0.0f)
    {
        return;
    }
    const std::u32string chars = DecodeUtf8(text.text);
    std::vector<std::u32string> lines(1);
    for (char32_t c : chars)
    {
        if (c == U'\n')
        {
            lines.emplace_back();
        }
        else
        {
            lines.back().push_back(c);
        }
    }
    // Everything below is in baked pixels times k, i.e. screen pixels.
    const float k = text.size / (ascent - descent);
    const float lineHeight = (ascent - descent + lineGap) * k;
    // The line gap counts only between lines. At size 24 with a gap of 2 pixels, three lines take
    // 24 + 2 * 26 = 76.
    const float blockHeight = text.size + lineHeight * static_cast<float>(lines.size() - 1);
    float top = text.max.y;
    switch (text.vertical)
    {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            // With y up, a block of 40 between 0 and 100 gets its top at 70 and so covers 30 to
            // 70.
            top = (text.min.y + text.max.y + blockHeight) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            top = text.min.y + blockHeight;
            break;
    }
    float baseline = top - ascent * k;
    for (const std::u32string& line : lines)
    {
        float width = 0.0f;
        int previous = 0;
        // Pens are collected before any quad is made, since centring and right alignment need the
        // full line width.
        std::vector<float> pens;
        for (char32_t c : line)
        {
            const Glyph& g = GetGlyph(c);
            if (previous != 0)
            {
                width +=
                    static_cast<float>(stbtt_GetGlyphKernAdvance(&font->info, previous, g.index)) *
                    scale * k;
            }
            pens.push_back(width);
            width += g.advance * k;
            previous = g.index;
        }
        float left = text.min.x;
        switch (text.horizontal)
        {
            case HorizontalAlign::Left:
                break;
            case HorizontalAlign::Center:
                left = (text.min.x + text.max.x - width) * 0.5f;
                break;
            case HorizontalAlign::Right:
                left = text.max.x - width;
                break;
        }
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            const Glyph& g = GetGlyph(line[i]);
            if (g.size.x <= 0.0f)
            {
                continue;
            }
            // Whole-pixel pens keep small labels crisp.
            const glm::vec2 pen{std::round(left + pens[i]), std::round(baseline)};
            GlyphQuad q;
            q.min = pen + g.offset * k;
            q.max = q.min + g.size * k;
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            out.push_back(q);
        }
        baseline -= lineHeight;
    }
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b0 < 0x80)
        {
            c = b0;
        }
        else if ((b0 & 0xE0) == 0xC0)
        {
            extra = 1;
            c = b0 & 0x1Fu;
        }
        else if ((b0 & 0xF0) == 0xE0)
        {
            extra = 2;
            c = b0 & 0x0Fu;
        }
        else if ((b0 & 0xF8) == 0xF0)
        {
            extra = 3;
            c = b0 & 0x07u;
        }
        else
        {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is broken: a three-byte lead at index 0 of a
        // two-byte text gives 0 + 2 >= 2.
        bool broken = i + static_cast<std::size_t>(extra) >= text.size();
        for (int j = 1; j <= extra && !broken; ++j)
        {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(j)]);
            if ((b & 0xC0) != 0x80)
            {
                broken = true;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            c = (c << 6) | (b & 0x3Fu);
        }
        if (broken)
        {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so a valid character that follows it is still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace ks::gl
