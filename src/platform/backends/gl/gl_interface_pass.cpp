/*
 * Turns the frame's draw list into one vertex array, four vertices per item or glyph, and lets the
 * fragment shader work out each pixel's coverage from a signed distance. Draw builds the vertices
 * through AddQuad and AddText, which describe the shape in attributes and emit corners with
 * PushRect; it then uploads the atlas if new glyphs appeared, grows the index buffer if needed and
 * issues the call. List order is paint order, since nothing is sorted and depth testing is off.
 * The numbers packed into shape and fill are a contract with the shader text below.
 */
#include "platform/backends/gl/gl_interface_pass.h"

#include <algorithm>
#include <cstddef>

namespace ks::gl
{

namespace
{

// Must equal the kind the fragment shader tests for glyphs, and differ from the values UiQuad's
// shape casts to.
constexpr float KIND_TEXT = 4.0f;

// Positions are pixels from the bottom-left corner: in a viewport 800 wide, x = 0, 400 and 800
// become -1, 0 and 1. Shape and fill are flat because they are the same at all four corners and
// hold codes that must not be interpolated.
const char* VERTEX_SOURCE = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outline;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_fill;
uniform vec2 u_viewport;
out vec2 v_local;
out vec4 v_color;
out vec4 v_outline;
flat out vec4 v_shape;
flat out vec4 v_fill;
void main()
{
    v_local = a_local;
    v_color = a_color;
    v_outline = a_outline;
    v_shape = a_shape;
    v_fill = a_fill;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds: 0 rectangle, 1 rounded rectangle, 2 circle, 3 ring, 4 glyph.
// Fill methods: 0 none, 1 horizontal, 2 radial; the same rules as
// ks::FillCovers on the platform side.
const char* FRAGMENT_SOURCE = R"(#version 300 es
precision highp float;
uniform sampler2D u_font;
in vec2 v_local;
in vec4 v_color;
in vec4 v_outline;
flat in vec4 v_shape;
flat in vec4 v_fill;
out vec4 o_color;
const float TAU = 6.28318530718;
void main()
{
    int kind = int(v_shape.x + 0.5);
    if (kind == 4)
    {
        float d = (texture(u_font, v_local).r - 0.5) * v_shape.y;
        float body = clamp(d + 0.5, 0.0, 1.0);
        if (v_shape.z > 0.0)
        {
            float ring = clamp(d + v_shape.z + 0.5, 0.0, 1.0);
            o_color = vec4(mix(v_outline.rgb, v_color.rgb, body),
                           max(v_color.a * body, v_outline.a * ring));
        }
        else
        {
            o_color = vec4(v_color.rgb, v_color.a * body);
        }
        if (o_color.a <= 0.0) discard;
        return;
    }
    vec2 p = v_local;
    vec2 half_size = v_shape.yz;
    float d;
    if (kind == 2)
    {
        d = length(p) - min(half_size.x, half_size.y);
    }
    else if (kind == 3)
    {
        float outer = min(half_size.x, half_size.y);
        float t = v_fill.w;
        d = abs(length(p) - (outer - t * 0.5)) - t * 0.5;
    }
    else
    {
        float r = kind == 1 ? min(v_shape.w, min(half_size.x, half_size.y)) : 0.0;
        vec2 q = abs(p) - half_size + r;
        d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    int method = int(v_fill.x + 0.5);
    float amount = v_fill.y;
    bool reversed = v_fill.z > 0.5;
    if (method == 1 && amount < 1.0)
    {
        float x = reversed ? half_size.x - p.x : p.x + half_size.x;
        coverage *= clamp(amount * 2.0 * half_size.x - x + 0.5, 0.0, 1.0);
    }
    else if (method == 2 && amount < 1.0)
    {
        float a = atan(reversed ? -p.x : p.x, p.y);
        float f = a < 0.0 ? a / TAU + 1.0 : a / TAU;
        coverage *= clamp((amount - f) * TAU * length(p) + 0.5, 0.0, 1.0);
        if (amount <= 0.0) coverage = 0.0;
    }
    if (coverage <= 0.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

}  // namespace

// Needs a current GL context. A font that fails to load is not fatal: Layout then yields no quads,
// so shapes are still drawn and only texts are absent.
InterfacePass::InterfacePass(const std::string& fontPath)
    : program("interface", VERTEX_SOURCE, FRAGMENT_SOURCE)
{
    font.Load(fontPath);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound when its pointer is set, so both buffers are bound before the attributes.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [&](GLuint index, GLint size, std::size_t offset)
    {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    // Indices and component counts must match the layout locations in the vertex shader.
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, local));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, outline));
    attribute(4, 4, offsetof(Vertex, shape));
    attribute(5, 4, offsetof(Vertex, fill));
    glBindVertexArray(0);

    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One byte per texel in tightly packed rows; the default alignment of 4 would skew the image
    // if ATLAS_SIZE were not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Fixes the texture's size and format. Later glyphs replace the contents without allocating
    // again.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.Pixels().data());
}

// The GL context must still be current here.
InterfacePass::~InterfacePass()
{
    glDeleteTextures(1, &atlas);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

// Emits the corners counter-clockwise from the bottom-left. The index pattern in Draw relies on
// this order and on exactly four vertices per rectangle.
void InterfacePass::PushRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& localMin,
                             const glm::vec2& localMax, const Vertex& common)
{
    Vertex v = common;
    v.position = min;
    v.local = localMin;
    vertices.push_back(v);
    v.position = {max.x, min.y};
    v.local = {localMax.x, localMin.y};
    vertices.push_back(v);
    v.position = max;
    v.local = localMax;
    vertices.push_back(v);
    v.position = {min.x, max.y};
    v.local = {localMin.x, localMax.y};
    vertices.push_back(v);
}

void InterfacePass::AddQuad(const UiQuad& quad)
{
    const glm::vec2 size = quad.max - quad.min;
    if (size.x <= 0.0f || size.y <= 0.0f || quad.color.a <= 0.0f)
    {
        return;
    }
    const glm::vec2 half = size * 0.5f;
    Vertex v{};
    v.color = quad.color;
    // The enum values of shape and fill go to the shader as plain numbers, so reordering either
    // enum changes what is drawn.
    v.shape = {static_cast<float>(quad.shape), half.x, half.y, quad.cornerRadius};
    v.fill = {static_cast<float>(quad.fill), std::clamp(quad.fillAmount, 0.0f, 1.0f),
              quad.fillReversed ? 1.0f : 0.0f, quad.ringThickness};
    // One pixel of margin on every side so the anti-aliased edge is not cut.
    const glm::vec2 margin{1.0f};
    // Local coordinates grow with the quad, so the shape keeps its size: a 100 by 40 quad covers
    // 102 by 42 pixels with local x from -51 to 51, while the half width stays 50.
    PushRect(quad.min - margin, quad.max + margin, -half - margin, half + margin, v);
}

void InterfacePass::AddText(const UiText& text)
{
    // Text with a transparent body is still laid out when its outline is visible.
    if (text.color.a <= 0.0f && (text.outlineWidth <= 0.0f || text.outlineColor.a <= 0.0f))
    {
        return;
    }
    glyphScratch.clear();
    font.Layout(text, glyphScratch);
    Vertex v{};
    v.color = text.color;
    v.outline = text.outlineColor;
    // The field reaches half of FieldScale beyond the edge, less one pixel for the soft rim. At
    // size 24 FieldScale is 2 * 8 * 24 / 48 = 8, so the widest outline is 4 - 1 = 3 pixels.
    const float maxOutline = FontAtlas::FieldScale(text.size) * 0.5f - 1.0f;
    v.shape = {KIND_TEXT, FontAtlas::FieldScale(text.size),
               std::clamp(text.outlineWidth, 0.0f, maxOutline), 0.0f};
    for (const GlyphQuad& g : glyphScratch)
    {
        PushRect(g.min, g.max, g.uvMin, g.uvMax, v);
    }
}

// Returns 0 when nothing was drawn, in which case no GL state is touched. Otherwise depth testing
// and culling stay off and blending stays on afterwards, so a later pass must set what it needs.
int InterfacePass::Draw(const std::vector<UiDraw>& draws, glm::ivec2 viewport)
{
    if (!program.Valid() || draws.empty())
    {
        return 0;
    }
    vertices.clear();
    for (const UiDraw& draw : draws)
    {
        if (const auto* quad = std::get_if<UiQuad>(&draw))
        {
            AddQuad(*quad);
        }
        else
        {
            AddText(std::get<UiText>(draw));
        }
    }
    if (vertices.empty())
    {
        return 0;
    }
    // Binds to the active texture unit, while u_font reads unit 0, so unit 0 must be active on
    // entry.
    glBindTexture(GL_TEXTURE_2D, atlas);
    if (font.Dirty())
    {
        // Layout above rasterised every glyph this frame needs, so one upload
        // before the draw covers them all.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE,
                        GL_RED, GL_UNSIGNED_BYTE, font.Pixels().data());
        font.ClearDirty();
    }
    const std::size_t quads = vertices.size() / 4;
    // Bound before the index upload, because the element buffer binding belongs to the vertex
    // array and glBufferData writes through it.
    glBindVertexArray(vao);
    if (quads * 6 > indexCapacity)
    {
        // The pattern does not depend on the frame's contents, so it is rebuilt only when more
        // quads arrive than ever before. The minimum covers 1024 quads.
        indexCapacity = std::max<std::size_t>(quads * 6, 6 * 1024);
        std::vector<std::uint32_t> indices;
        indices.reserve(indexCapacity);
        for (std::uint32_t q = 0; q < indexCapacity / 6; ++q)
        {
            const std::uint32_t b = q * 4;
            // Two triangles sharing the diagonal: quad 2 starts at vertex 8 and gives 8, 9, 10 and
            // 8, 10, 11.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glUseProgram(program.Id());
    glUniform2f(program.Uniform("u_viewport"), static_cast<float>(viewport.x),
                static_cast<float>(viewport.y));
    glUniform1i(program.Uniform("u_font"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are not premultiplied, hence the source alpha factor. Alpha itself uses GL_ONE so
    // that it accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would
    // give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    // Keeps later element buffer bindings from altering this vertex array.
    glBindVertexArray(0);
    return 1;
}

}  // namespace ks::gl
