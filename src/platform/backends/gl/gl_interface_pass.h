// The interface pass: every UiQuad and UiText of a frame drawn over the world
// in one batch. Shapes, fills and glyphs are all resolved per pixel in one
// shader (signed distances give anti-aliased edges at any size), so the
// whole interface is a single draw call unless the font atlas has to change
// in the middle.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/backends/gl/font_atlas.h"
#include "platform/backends/gl/gl_program.h"
#include "platform/rendering/render_frame.h"

namespace ks::gl
{

class InterfacePass
{
public:
    explicit InterfacePass(const std::string& fontPath);
    ~InterfacePass();
    InterfacePass(const InterfacePass&) = delete;
    InterfacePass& operator=(const InterfacePass&) = delete;

    bool Valid() const { return program.Valid(); }
    // Draws into the bound framebuffer; returns the number of draw calls.
    int Draw(const std::vector<UiDraw>& draws, glm::ivec2 viewport);

private:
    struct Vertex
    {
        glm::vec2 position;
        glm::vec2 local;  // from the shape's centre in pixels, or atlas coordinates for glyphs
        Color color;
        Color outline;
        glm::vec4
            shape;  // kind, half width, half height, corner radius | field scale, outline width
        glm::vec4 fill;  // method, amount, reversed, ring thickness
    };

    void AddQuad(const UiQuad& quad);
    void AddText(const UiText& text);
    void PushRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& localMin,
                  const glm::vec2& localMax, const Vertex& common);

    Program program;
    FontAtlas font;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint atlas = 0;
    std::size_t indexCapacity = 0;
    std::vector<Vertex> vertices;
    std::vector<GlyphQuad> glyphScratch;
};

}  // namespace ks::gl
