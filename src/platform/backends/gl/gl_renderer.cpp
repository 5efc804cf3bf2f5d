/*
 * Draws one RenderFrame at a time with OpenGL ES 3.0 and can hand the finished picture back as
 * pixels. Render culls and sorts the frame's draws into instanced batches, sends all instance data
 * to one buffer, fills a shadow map, then draws opaque surfaces, sky, transparent surfaces and
 * lines into a multisampled target. That target is resolved into a plain one, the interface goes
 * on top, and the result is copied to the window's framebuffer. Mesh buffers are made on first
 * use, refreshed when a mesh's version changes and dropped after a spell without use. All the GL
 * work needs a current context, from construction to destruction.
 */
#include "platform/backends/gl/gl_renderer.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "platform/backends/gl/gl_interface_pass.h"
#include "platform/backends/gl/gl_program.h"
#include "platform/debug_log.h"

namespace ks::gl
{

namespace
{

// Locations 2 to 7 advance once per instance and follow the field order of Instance; 0, 1, 8 and 9
// advance per vertex. Upload and DrawBatch repeat these numbers, so a location changed here must
// change there too. On the normal: with an x scale of 2, m[0] is (2, 0, 0) and scale2.x is 4, so a
// normal of x = 1 becomes 2 * 1/4 = 0.5, the inverse scale. The fragment shader normalises it.
const char* LIT_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_base;
layout(location = 7) in vec4 a_emission;
// Per vertex, from meshes that carry colours (combined static geometry);
// white and black for the others, so that those draw by the instance alone.
layout(location = 8) in vec4 a_vertexBase;
layout(location = 9) in vec4 a_vertexEmission;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_normal;
out vec4 v_base;
out vec3 v_emission;
out vec4 v_shadow;
out vec3 v_world;
void main()
{
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // The inverse transpose of a rotation-and-scale matrix is the matrix
    // itself with each axis divided by its squared scale: no inverse per vertex.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(scale2, vec3(1e-12)));
    v_base = a_base * a_vertexBase;
    v_emission = a_emission.rgb + a_vertexEmission.rgb;
    v_shadow = u_lightViewProj * world;
    v_world = world.xyz;
    gl_Position = u_viewProj * world;
}
)";

// Worked values: at full cover the discard limit is 0.75, and the thresholds 0.5/16 to 11.5/16 lie
// below it, so 12 of every 16 pixels go and a quarter stay. The shadow bias runs from 0.5 texel
// facing the light to 2 texels at a grazing angle. With fog from 50 to 150, u_fog is (50, 0.01); a
// point 75 away gets f = 0.25, smoothed to about 0.16.
const char* LIT_FRAGMENT = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform int u_shadowsOn;
uniform vec3 u_cameraPosition;
uniform vec3 u_cameraForward;
// Fog: colour, start, 1 / (end - start); off when the last is 0.
uniform vec3 u_fogColor;
uniform vec2 u_fog;
// 1 for additive draws, which fade to nothing in the fog instead of to its colour.
uniform float u_additive;
// The kept-visible region: its centre and half size in normalised device
// coordinates, and the depth of its nearest point; off when the depth is 0.
uniform vec4 u_keepRect;
uniform float u_keepDepth;
uniform vec2 u_viewport;
in vec3 v_normal;
in vec4 v_base;
in vec3 v_emission;
in vec4 v_shadow;
in vec3 v_world;
out vec4 o_color;
float Lit(float ndl)
{
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (u_shadowsOn == 0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
    {
        return 1.0;
    }
    // Surfaces at a grazing angle to the light need more bias to stay free of acne.
    float bias = u_shadowTexel * (0.5 + 1.5 * (1.0 - ndl));
    // Nine filtered taps 1.5 texels apart: a penumbra about four texels
    // wide, soft like daylight under a hazy sky, for the cost of a plain
    // 3 x 3 filter.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
    {
        for (int x = -1; x <= 1; ++x)
        {
            vec2 offset = vec2(x, y) * 1.5 * u_shadowTexel;
            sum += texture(u_shadowMap, vec3(p.xy + offset, p.z - bias));
        }
    }
    return sum / 9.0;
}
// An ordered 4 x 4 threshold, so that a see-through surface keeps a fixed
// share of its pixels in a fixed pattern: no flicker from frame to frame.
float Threshold(vec2 pixel)
{
    ivec2 p = ivec2(mod(pixel, 4.0));
    int i = p.x + 4 * p.y;
    int bayer[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
    return (float(bayer[i]) + 0.5) / 16.0;
}
void main()
{
    if (u_keepDepth > 0.0)
    {
        float depth = dot(v_world - u_cameraPosition, u_cameraForward);
        vec2 ndc = gl_FragCoord.xy / u_viewport * 2.0 - 1.0;
        float d = length((ndc - u_keepRect.xy) / u_keepRect.zw);
        // Only what stands in front of the kept thing and above the ground:
        // the road at its feet stays whole.
        float cover = (1.0 - smoothstep(0.7, 1.0, d)) * step(depth, u_keepDepth - 0.5) *
                      step(0.3, v_world.y);
        if (Threshold(gl_FragCoord.xy) < cover * 0.75)
        {
            discard;
        }
    }
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
    {
        n = -n;
    }
    float ndl = max(dot(n, u_toLight), 0.0);
    float light = ndl > 0.0 ? ndl * mix(1.0, Lit(ndl), u_shadowStrength) : 0.0;
    // A little more ambient from above than from below keeps unlit sides readable.
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
    vec3 color = v_base.rgb * (ambient + u_lightColor * light) + v_emission;
    if (u_fog.y > 0.0)
    {
        float f = clamp((length(v_world - u_cameraPosition) - u_fog.x) * u_fog.y, 0.0, 1.0);
        f = f * f * (3.0 - 2.0 * f);
        color = mix(color, u_fogColor * (1.0 - u_additive), f);
    }
    o_color = vec4(color, v_base.a);
}
)";

// The sky: one triangle over the whole screen at the far plane, drawn where
// nothing else was, coloured by the height of the view ray above the horizon.
const char* SKY_VERTEX = R"(#version 300 es
out vec2 v_ndc;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is taken back to the far plane in world space, and the divide by far.w is needed
// because the inverse of a perspective projection gives homogeneous points. Height is clamped at
// 0, so all directions below the horizon take the horizon colour; the zenith colour is reached in
// full from dir.y = 0.55. The two powers of the sun term make a wide haze and a tight disc.
const char* SKY_FRAGMENT = R"(#version 300 es
precision highp float;
uniform mat4 u_inverseViewProj;
uniform vec3 u_cameraPosition;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_toLight;
uniform vec3 u_sunColor;
uniform float u_sunGlow;
in vec2 v_ndc;
out vec4 o_color;
void main()
{
    vec4 far = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(u_horizon, u_zenith, pow(smoothstep(0.0, 0.55, up), 0.8));
    float sun = max(dot(dir, u_toLight), 0.0);
    color += u_sunColor * u_sunGlow * (pow(sun, 6.0) * 0.45 + pow(sun, 300.0) * 1.5);
    o_color = vec4(color, 1.0);
}
)";

// Uses the same attribute locations as LIT_VERTEX, so one vertex array per mesh serves both
// passes. The matrix must be the one the lit pass gets as u_lightViewProj, or its lookups would
// miss the depths stored here.
const char* DEPTH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
uniform mat4 u_lightViewProj;
void main()
{
    gl_Position = u_lightViewProj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

// The body is empty because the shadow framebuffer has no colour attachment: the depth is written
// by the fixed part of the pipeline. GL ES still needs a fragment shader to link the program.
const char* DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Debug lines: a colour per vertex, no lighting.
const char* LINE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main()
{
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* LINE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main()
{
    o_color = v_color;
}
)";

// Copied to lineBuffer as raw bytes. The constructor's attribute pointers read the position at
// offset 0 as three floats and the colour at its offsetof as four, so a change of field or type
// must be matched there.
struct LineVertex
{
    glm::vec3 position;
    Color color;
};

// Copied to the instance buffer as raw bytes and read as six consecutive vec4s for attributes 2 to
// 7: four matrix columns, then base, then emission. DrawBatch steps through them by
// sizeof(glm::vec4), so the order must hold and no field or padding may come between them.
struct Instance
{
    glm::vec4 model[4];
    Color base;
    Color emission;
};

// The GL side of one Mesh, kept in Impl::meshes. The names are plain integers with no destructor
// behind them, so whoever drops an entry must delete them first, as Evict and ~Impl do.
struct GpuMesh
{
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    // The Mesh::Version() last sent to the buffers. Upload compares it with the mesh's, so a mesh
    // still at version 0 would count as already sent.
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    // The frameNumber of the last Upload, from which Evict counts the idle frames.
    std::uint64_t lastUsed = 0;
};

// A run of instances of one mesh (and, when transparent, one blend mode),
// drawn with one call.
struct Batch
{
    // Borrowed from the frame's MeshDraw and not owned: a batch is good only while that frame's
    // meshes live. BuildBatches clears the old batches at each frame.
    const Mesh* mesh = nullptr;
    BlendMode blend = BlendMode::Alpha;
    // Index into Impl::instances, and so also the place in the instance buffer, counted in
    // instances and not bytes.
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t casters = 0;  // how many of the run, from its start, cast shadows
    // How many of those, from the start, are outside the view: drawn in the
    // shadow pass only.
    std::size_t shadowOnly = 0;
    // How many of the mesh's triangles, from the first, cast (MeshDraw::castingTriangles).
    std::uint32_t castingTriangles = MeshDraw::ALL_TRIANGLES;
};

// The six planes of a clip volume (GL's, -w to w on every axis), each
// facing inward, normalised so that a point's distance to it is in units.
struct ClipVolume
{
    glm::vec4 planes[6];

    // A clip coordinate is the dot product of a matrix row and the point, so -w <= x turns into
    // dot(r3 + r0, p) >= 0, and x <= w into dot(r3 - r0, p) >= 0. For the identity matrix, r3 + r0
    // is (1, 0, 0, 1): a point at x = -1 lies on the plane, and one at x = -3 has distance -2,
    // which is outside.
    explicit ClipVolume(const glm::mat4& m)
    {
        const glm::vec4 r0 = glm::row(m, 0);
        const glm::vec4 r1 = glm::row(m, 1);
        const glm::vec4 r2 = glm::row(m, 2);
        const glm::vec4 r3 = glm::row(m, 3);
        const glm::vec4 all[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i)
        {
            const float length = glm::length(glm::vec3(all[i]));
            // A plane without a direction is left as it is, since dividing by 0 would fill it with
            // NaN or infinity.
            planes[i] = length > 0.0f ? all[i] / length : all[i];
        }
    }

    // False only when the sphere lies wholly outside: what GL would clip away.
    bool Touches(const glm::vec3& centre, float radius) const
    {
        // Each plane is tested on its own. A sphere off a corner of the volume can be outside
        // without being wholly behind any one plane; it then counts as touching, which costs a
        // needless draw but loses nothing visible.
        for (const glm::vec4& p : planes)
        {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
            {
                return false;
            }
        }
        return true;
    }
};

// The lit shader's per-vertex colours (see LIT_VERTEX).
constexpr GLuint VERTEX_BASE_ATTRIBUTE = 8;
constexpr GLuint VERTEX_EMISSION_ATTRIBUTE = 9;

// A mesh not drawn for this many frames gives its buffers back.
constexpr std::uint64_t EVICT_AFTER_FRAMES = 120;

}  // namespace

// What the renderer keeps from frame to frame. The member initialisers already build the programs,
// so a GL context must be current before an Impl is made.
struct GlRenderer::Impl
{
    GlRendererDesc desc;
    // The sample count in use: the one asked for, held to what the driver allows.
    int samples = 0;
    Program lit{"lit", LIT_VERTEX, LIT_FRAGMENT};
    Program depth{"shadow depth", DEPTH_VERTEX, DEPTH_FRAGMENT};
    Program line{"debug line", LINE_VERTEX, LINE_FRAGMENT};
    Program sky{"sky", SKY_VERTEX, SKY_FRAGMENT};
    GLuint skyVao = 0;
    GLuint lineVao = 0;
    GLuint lineBuffer = 0;
    std::vector<LineVertex> lineVertices;
    InterfacePass interface;
    // Keyed by Mesh::Id(). References to an unordered_map's elements survive a rehash, so the
    // pointer Upload returns stays good when other meshes are added, until Evict erases that
    // entry.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    // Shared by all batches of a frame. Render refills it once, after BuildBatches and before the
    // first DrawBatch.
    GLuint instanceBuffer = 0;
    GLuint msaaFbo = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepth = 0;
    GLuint resolveFbo = 0;
    GLuint resolveColor = 0;
    // The size the targets were last allocated for; ReadPixels takes the image's size from it.
    glm::ivec2 targetSize{0};
    GLuint shadowFbo = 0;
    GLuint shadowMap = 0;
    std::uint64_t frameNumber = 0;
    RenderStats stats;
    // The opaque batches' instances come first, then the transparent ones, each batch a contiguous
    // run.
    std::vector<Instance> instances;
    std::vector<Batch> opaque;
    std::vector<Batch> transparent;
    // Kept between frames, so that a steady frame allocates nothing.
    std::vector<std::size_t> solidDraws;
    // What each frame draw is in this frame's opaque passes (see BuildBatches).
    std::vector<std::uint8_t> opaqueRole;
    // The depth of the draw's centre in view space, and its index in frame.meshes.
    std::vector<std::pair<float, std::size_t>> blendedDraws;
    // Scratch space for Upload, in which a mesh's vertex streams are woven into one.
    std::vector<float> interleaved;
    // The kept-visible region of this frame (see MeshDraw::keepVisible).
    glm::vec4 keepRect{0.0f};
    // 0 turns the cut-away off in the lit shader; otherwise the view depth of the nearest kept
    // corner.
    float keepDepth = 0.0f;

    explicit Impl(const GlRendererDesc& d);
    ~Impl();
    void EnsureTargets(glm::ivec2 size);
    GpuMesh* Upload(const Mesh& mesh);
    void BuildBatches(const RenderFrame& frame, const glm::mat4* lightViewProj);
    glm::mat4 FitShadow(const RenderFrame& frame) const;
    // count instances of the batch from its skip-th, each the mesh's first
    // triangles (all of them by default).
    void DrawBatch(const Batch& batch, std::size_t skip, std::size_t count,
                   std::uint32_t triangles = MeshDraw::ALL_TRIANGLES);
    void DrawLines(const RenderFrame& frame);
    void DrawSky(const RenderFrame& frame);
    void FindKeptRegion(const RenderFrame& frame);
    void Evict();
};

// Makes what does not depend on the viewport's size. The colour and depth targets wait for the
// first EnsureTargets, which Render calls.
GlRenderer::Impl::Impl(const GlRendererDesc& d) : desc(d), interface(d.fontPath)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples on a driver that allows 4 gives 4, and a negative request gives 0.
    samples = std::clamp(desc.samples, 0, static_cast<int>(maxSamples));
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &skyVao);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    // The vertex array records lineBuffer along with the layout, so DrawLines only has to refill
    // the buffer and bind the array.
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);
    // What a mesh without vertex colours reads for them: they leave the
    // instance's colours as they are. Generic attribute values are the
    // context's, not a vertex array's, and nothing else sets these.
    glVertexAttrib4f(VERTEX_BASE_ATTRIBUTE, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(VERTEX_EMISSION_ATTRIBUTE, 0.0f, 0.0f, 0.0f, 0.0f);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, desc.shadowMapSize, desc.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, texture() on a sampler2DShadow returns the outcome of a depth
    // comparison and not the stored depth; GL_LEQUAL makes it 1 where the point is no farther from
    // the light than the stored surface. Together with GL_LINEAR, the outcomes of neighbouring
    // texels can be blended, which softens the edges of each tap in Lit. Without it a shadow
    // sampler's result is undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer holds depth alone, so drawing and reading of colour are switched off for it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Needs the context the objects were made in. The targets may not exist if nothing was rendered,
// but GL ignores the name 0 in a delete call, so no check is needed.
GlRenderer::Impl::~Impl()
{
    for (auto& [id, m] : meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteRenderbuffers(1, &msaaColor);
    glDeleteRenderbuffers(1, &msaaDepth);
    glDeleteFramebuffers(1, &resolveFbo);
    glDeleteRenderbuffers(1, &resolveColor);
}

// Keeps two targets of the viewport's size: a multisampled one with colour and depth for the
// scene, and a single-sampled colour one for the resolved picture, the interface and ReadPixels.
// The storage is replaced only when the size changes.
void GlRenderer::Impl::EnsureTargets(glm::ivec2 size)
{
    if (size == targetSize && msaaFbo != 0)
    {
        return;
    }
    targetSize = size;
    // The names are made once. On a later resize, the storage calls below replace the memory
    // behind the same names.
    if (msaaFbo == 0)
    {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    // Colour and depth must have the same sample count for the framebuffer to be complete. A count
    // of 0 gives ordinary single-sampled storage, so the rest of the path needs no special case.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    // An incomplete target is only logged: the call goes on, and so does the frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Debug::LogError("Renderer: the multisampled target of " + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + " is incomplete");
    }
    // The same GL_RGBA8 format as the multisampled colour, because GL ES 3.0 requires matching
    // formats when a blit resolves samples. No depth is attached, since only blits and the
    // interface pass write here.
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the mesh's GL buffers, made or brought up to date as needed, and marks them as used in
// this frame. DrawBatch calls it for each draw, so a mesh drawn in both the shadow and the view
// pass is sent once and found current the second time.
GpuMesh* GlRenderer::Impl::Upload(const Mesh& mesh)
{
    // The lookup adds a zeroed entry for a mesh not seen before or evicted since; its vao of 0 is
    // what asks for the set-up below.
    GpuMesh& gpu = meshes[mesh.Id()];
    gpu.lastUsed = frameNumber;
    if (gpu.vao == 0)
    {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The vertex array remembers the index buffer binding, so the draw call later needs only
        // the array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Attributes 2 to 7 are enabled here and set to advance once per instance. Their pointers
        // are left to DrawBatch, as they move with each batch's place in the instance buffer.
        for (GLuint i = 2; i < 8; ++i)
        {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);
    }
    if (gpu.version != mesh.Version())
    {
        gpu.version = mesh.Version();
        const auto& v = mesh.Vertices();
        const auto& n = mesh.Normals();
        // Position and normal, then the base and emission colours when the
        // mesh has its own.
        const bool colored = mesh.HasVertexColors();
        // Counted in floats: 3 for position and 3 for normal make 6; with two colours of 4 floats
        // each, 14.
        const std::size_t stride = colored ? 14 : 6;
        interleaved.clear();
        interleaved.reserve(v.size() * stride);
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            // A mesh with fewer normals than vertices gets straight up for the rest, so that the
            // shader has a direction to light by.
            const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0.0f, 1.0f, 0.0f);
            interleaved.insert(interleaved.end(),
                               {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z});
            if (colored)
            {
                // Read at every vertex index, so a mesh that reports vertex colours must hold as
                // many colours and emissions as it has vertices.
                const Color& base = mesh.VertexColors()[i];
                const Color& emission = mesh.VertexEmissions()[i];
                interleaved.insert(interleaved.end(), {base.r, base.g, base.b, base.a, emission.r,
                                                       emission.g, emission.b, emission.a});
            }
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_DYNAMIC_DRAW);
        // 56 bytes for a coloured mesh, 24 for a plain one. The layout is set again at each new
        // version because a mesh may gain or lose its colours between versions.
        const auto strideBytes = static_cast<GLsizei>(stride * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, strideBytes, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, strideBytes,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        for (const GLuint attribute : {VERTEX_BASE_ATTRIBUTE, VERTEX_EMISSION_ATTRIBUTE})
        {
            if (colored)
            {
                // In floats from the vertex's start: the base colour follows position and normal
                // at 6, the emission follows the base at 10. In bytes that is 24 and 40.
                const std::size_t offset = attribute == VERTEX_BASE_ATTRIBUTE ? 6 : 10;
                glEnableVertexAttribArray(attribute);
                glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, strideBytes,
                                      reinterpret_cast<const void*>(offset * sizeof(float)));
            }
            else
            {
                // With the array off, the shader reads the constant value the constructor set for
                // this attribute: white for the base, black for the emission.
                glDisableVertexAttribArray(attribute);
            }
        }
        // This goes to the mesh's own index buffer because its vertex array is bound; with another
        // array bound it would overwrite that one's indices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                     mesh.Triangles().data(), GL_DYNAMIC_DRAW);
        glBindVertexArray(0);
        gpu.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
    }
    return &gpu;
}

namespace
{
// An opaque draw's part in the frame, in the order a batch holds them: its
// shadow alone (outside the view, inside the light's volume), both, or the
// view alone.
enum OpaqueRole : std::uint8_t
{
    // The numbers are sort keys: BuildBatches orders a group by them in ascending order, and the
    // counts in Batch are runs from its start. Another order would break both passes' ranges.
    SHADOW_ONLY = 0,
    SHADOW_AND_VIEW = 1,
    VIEW_ONLY = 2,
};
}  // namespace

// Turns the frame's draws into instances and batches in three steps: drop what cannot be seen and
// casts no visible shadow, sort what is left, then merge neighbours that can share a draw call. A
// null lightViewProj means no shadow pass, so nothing is kept for its shadow alone.
void GlRenderer::Impl::BuildBatches(const RenderFrame& frame, const glm::mat4* lightViewProj)
{
    std::vector<std::size_t>& solid = solidDraws;
    std::vector<std::pair<float, std::size_t>>& blended = blendedDraws;
    solid.clear();
    blended.clear();
    // Indexed by a draw's place in frame.meshes and not by its place in solidDraws, so the sort
    // below can move indices without touching the roles.
    opaqueRole.assign(frame.meshes.size(), VIEW_ONLY);
    // Past the fog's end a surface is the fog's colour whatever it is, and
    // the sky's horizon stands in for it: whatever lies wholly beyond is left
    // out, so a long street costs what its visible stretch does.
    const Atmosphere& fog = frame.atmosphere;
    // The same condition under which Render gives the shader a fog slope above 0. Without it,
    // draws would vanish at a distance where no fog hides them.
    const bool fogCulls = fog.fogEnd > fog.fogStart && fog.fogEnd > 0.0f;
    // What lies wholly outside the view, or outside the light's volume for
    // the shadow pass, is what GL would clip away: left out before it costs
    // a vertex.
    const ClipVolume view(frame.camera.projection * frame.camera.view);
    const std::optional<ClipVolume> light =
        lightViewProj != nullptr ? std::optional<ClipVolume>(*lightViewProj) : std::nullopt;
    for (std::size_t i = 0; i < frame.meshes.size(); ++i)
    {
        const MeshDraw& d = frame.meshes[i];
        if (d.mesh == nullptr || d.mesh->TriangleCount() == 0)
        {
            continue;
        }
        const MeshBounds b = d.mesh->GetBounds();
        const glm::vec3 centre = glm::vec3(d.model * glm::vec4(b.Center(), 1.0f));
        // The model matrix may scale its axes differently; taking the longest column keeps the
        // sphere around the whole mesh under rotation and scale. For bounds of size (2, 2, 1) the
        // diagonal is 3, so a largest scale of 2 gives a radius of 0.5 * 3 * 2 = 3.
        const float scale =
            std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                      glm::length(glm::vec3(d.model[2]))});
        const float radius = 0.5f * glm::length(b.Size()) * scale;
        // Measures to the sphere's nearest point. With the fog ending at 100, a centre 130 away is
        // dropped at radius 10 (120 > 100) but kept at radius 40 (90). A dropped draw leaves the
        // shadow pass as well.
        if (fogCulls && glm::length(centre - frame.camera.position) - radius > fog.fogEnd)
        {
            ++stats.culled;
            continue;
        }
        const bool seen = view.Touches(centre, radius);
        const bool shades = !d.transparent && d.castShadows && d.castingTriangles > 0 &&
                            light.has_value() && light->Touches(centre, radius);
        if (!seen)
        {
            // Counts draws outside the view even when they stay for their shadow, so this figure
            // is not the number of draws left out.
            ++stats.outsideView;
            if (!shades)
            {
                continue;
            }
        }
        if (d.transparent)
        {
            // View space looks along +z, so a larger z is farther away. The centre stands for the
            // whole mesh: large or crossing surfaces are ordered by it alone.
            blended.emplace_back((frame.camera.view * glm::vec4(centre, 1.0f)).z, i);
        }
        else
        {
            opaqueRole[i] = !seen ? SHADOW_ONLY : (shades ? SHADOW_AND_VIEW : VIEW_ONLY);
            solid.push_back(i);
        }
    }
    // Opaque: grouped by mesh, shadow casters first within a group (those
    // outside the view first of all), so that each group is one instanced
    // draw in each pass.
    std::stable_sort(solid.begin(), solid.end(),
                     [&](std::size_t a, std::size_t b)
                     {
                         const MeshDraw& da = frame.meshes[a];
                         const MeshDraw& db = frame.meshes[b];
                         if (da.mesh->Id() != db.mesh->Id())
                         {
                             return da.mesh->Id() < db.mesh->Id();
                         }
                         // One draw call has one index count, so draws of a mesh that cast
                         // different numbers of triangles cannot share a batch and are kept apart
                         // here.
                         if (da.castingTriangles != db.castingTriangles)
                         {
                             return da.castingTriangles < db.castingTriangles;
                         }
                         return opaqueRole[a] < opaqueRole[b];
                     });
    // Transparent: farthest first, so nearer surfaces blend over farther ones.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    instances.clear();
    opaque.clear();
    transparent.clear();
    // Appends one instance, opening a new batch when the last one cannot take it. Only the last
    // batch is looked at, so merging depends on the sorts above having put like draws side by
    // side.
    auto add = [&](std::vector<Batch>& batches, const MeshDraw& d, BlendMode blend,
                   OpaqueRole role)
    {
        if (batches.empty() || batches.back().mesh != d.mesh || batches.back().blend != blend ||
            batches.back().castingTriangles != d.castingTriangles)
        {
            batches.push_back({d.mesh, blend, instances.size(), 0, 0, 0, d.castingTriangles});
        }
        Batch& b = batches.back();
        ++b.count;
        // A run grows only while all earlier members of the batch belong to it. Roles 0, 0, 1, 2
        // give count 4, casters 3 and shadowOnly 2: the shadow pass then draws instances 0 to 2 of
        // the batch, and the view pass instances 2 and 3.
        if (role != VIEW_ONLY && b.casters + 1 == b.count)
        {
            ++b.casters;
        }
        if (role == SHADOW_ONLY && b.shadowOnly + 1 == b.count)
        {
            ++b.shadowOnly;
        }
        Instance inst;
        for (int c = 0; c < 4; ++c)
        {
            inst.model[c] = d.model[c];
        }
        inst.base = d.baseColor;
        inst.emission = d.emissionColor;
        instances.push_back(inst);
    };
    for (std::size_t i : solid)
    {
        add(opaque, frame.meshes[i], BlendMode::Alpha, static_cast<OpaqueRole>(opaqueRole[i]));
    }
    // Additive and alpha draws stay in one back-to-front order, since an
    // alpha surface in front of a spark must still cover it: a change of
    // mode starts a new batch, as a change of mesh does.
    for (const auto& [z, i] : blended)
    {
        add(transparent, frame.meshes[i], frame.meshes[i].blend, VIEW_ONLY);
    }
}

// Returns the light's view-projection matrix for this frame, used for culling casters, for filling
// the shadow map and for reading it. The light's direction must not be zero, as it is normalised
// here.
glm::mat4 GlRenderer::Impl::FitShadow(const RenderFrame& frame) const
{
    // The slice of the view frustum out to the shadow distance, wrapped in a
    // sphere so the map's extent does not change as the camera turns.
    const CameraView& cam = frame.camera;
    // Held between just past the near plane and the far plane, so a shadow distance of 0 or less
    // still leaves a slice with some depth.
    const float farDepth =
        std::min(cam.farPlane, std::max(cam.nearPlane + 0.01f, frame.light.shadowDistance));
    const glm::mat4 toWorld = glm::inverse(cam.projection * cam.view);
    std::array<glm::vec3, 8> corners;
    int k = 0;
    for (float x : {-1.0f, 1.0f})
    {
        for (float y : {-1.0f, 1.0f})
        {
            // In GL's clip space the near plane is at z = -1 and the far plane at 1. Undoing a
            // perspective projection leaves a w other than 1, hence the divides below.
            glm::vec4 n = toWorld * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 f = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 nearPoint = glm::vec3(n) / n.w;
            const glm::vec3 farPoint = glm::vec3(f) / f.w;
            // Depth grows evenly along the edge from near to far corner, so a plain ratio finds
            // the cut. With near 1, far 1001 and a shadow distance of 51, t is 50 / 1000 = 0.05.
            const float t = (farDepth - cam.nearPlane) / (cam.farPlane - cam.nearPlane);
            corners[static_cast<std::size_t>(k++)] = nearPoint;
            corners[static_cast<std::size_t>(k++)] = nearPoint + (farPoint - nearPoint) * t;
        }
    }
    glm::vec3 centre{0.0f};
    for (const glm::vec3& c : corners)
    {
        centre += c / 8.0f;
    }
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
    {
        radius = std::max(radius, glm::length(c - centre));
    }
    // Rounding up hides tiny changes in the computed radius from frame to frame, which would
    // otherwise alter the texel size and make the snapping below jump.
    radius = std::ceil(radius);
    const glm::vec3 dir = glm::normalize(frame.light.direction);
    // lookAt needs an up vector that is not parallel to the view direction, so a light that is
    // almost vertical uses z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the world's origin, so this matrix changes only with the light's direction.
    // That keeps the texel grid fixed in the world while the camera moves.
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    // Snap the centre to whole shadow-map texels so edges do not crawl when the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(desc.shadowMapSize);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    // With a radius of 64 and a map of 2048 texels, a texel is 128 / 2048 = 0.0625 units; a centre
    // at x = 10.1 is 161.6 texels, floored to 161, which gives 10.0625.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to 100 units toward the light from the slice still shade it.
    const glm::mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius,
                                                 c.y + radius, c.z - radius - 100.0f, c.z + radius);
    return projection * lightView;
}

// Draws with whatever program, framebuffer and blend state the caller has set. The instance buffer
// must already hold this frame's instances.
void GlRenderer::Impl::DrawBatch(const Batch& batch, std::size_t skip, std::size_t count,
                                 std::uint32_t triangles)
{
    GpuMesh* gpu = Upload(*batch.mesh);
    // Widened to 64 bits before the multiplication: 2,000,000,000 triangles would be 6,000,000,000
    // indices, more than 32 bits hold. The result is then capped at the indices the mesh has,
    // which is how a very large count comes to mean all of them.
    const std::uint64_t wanted = std::uint64_t{triangles} * 3;
    const GLsizei indices = wanted < static_cast<std::uint64_t>(gpu->indexCount)
                                ? static_cast<GLsizei>(wanted)
                                : gpu->indexCount;
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL ES 3.0 has no draw call that starts at a given instance, so the attribute pointers are
    // moved instead. With first = 10, skip = 2 and 96 bytes per Instance, the first column is read
    // from byte 1152.
    const std::size_t base = (batch.first + skip) * sizeof(Instance);
    for (GLuint i = 0; i < 6; ++i)
    {
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    // Multiplied in 64 bits, as a large mesh with many instances can pass the 32-bit range.
    stats.triangles += static_cast<std::int64_t>(indices / 3) * static_cast<std::int64_t>(count);
}

// Draws into the framebuffer that is bound, at the end of the scene, so the lines are tested
// against the depth of the opaque surfaces. If the line program did not build, lines are skipped
// and the rest of the frame goes on.
void GlRenderer::Impl::DrawLines(const RenderFrame& frame)
{
    if (frame.lines.empty() || !line.Valid())
    {
        return;
    }
    lineVertices.clear();
    for (const LineDraw& l : frame.lines)
    {
        // GL_LINES takes vertices in pairs, so each line adds its two ends, both in its one
        // colour.
        lineVertices.push_back({l.from, l.color});
        lineVertices.push_back({l.to, l.color});
    }
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices.size() * sizeof(LineVertex)),
                 lineVertices.data(), GL_STREAM_DRAW);
    glUseProgram(line.Id());
    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    glUniformMatrix4fv(line.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // Hidden behind surfaces, but leaving the depth as it is, so that lines
    // do not hide one another's ends; blended, so translucent colours work.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices.size()));
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Runs after the opaque draws, so only pixels they left free are shaded. It changes the program
// and turns blending and culling off; Render sets what it needs again afterwards.
void GlRenderer::Impl::DrawSky(const RenderFrame& frame)
{
    if (!frame.atmosphere.sky || !sky.Valid())
    {
        return;
    }
    const Atmosphere& a = frame.atmosphere;
    glUseProgram(sky.Id());
    const glm::mat4 inverse = glm::inverse(frame.camera.projection * frame.camera.view);
    glUniformMatrix4fv(sky.Uniform("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky.Uniform("u_cameraPosition"), 1, glm::value_ptr(frame.camera.position));
    glUniform3f(sky.Uniform("u_zenith"), a.zenith.r, a.zenith.g, a.zenith.b);
    glUniform3f(sky.Uniform("u_horizon"), a.horizon.r, a.horizon.g, a.horizon.b);
    // The same direction the lit pass uses, so the glow stands where the light comes from.
    const glm::vec3 toLight = -glm::normalize(frame.light.direction);
    glUniform3fv(sky.Uniform("u_toLight"), 1, glm::value_ptr(toLight));
    const glm::vec3 sun = glm::vec3(frame.light.color) * frame.light.intensity;
    glUniform3fv(sky.Uniform("u_sunColor"), 1, glm::value_ptr(sun));
    glUniform1f(sky.Uniform("u_sunGlow"), a.sunGlow);
    // At the far plane, where the depth was cleared and nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    // The triangle lies at depth 1, equal to the cleared depth, so GL_LESS would reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The corners (-1, -1), (3, -1) and (-1, 3) wind counter-clockwise, which counts as a back
    // face under Render's GL_CW setting, so culling would remove the sky.
    glDisable(GL_CULL_FACE);
    // This vertex array has no attributes enabled: the shader works the corners out from
    // gl_VertexID.
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Leaves its result in keepRect and keepDepth for Render to pass on. Several kept draws share one
// rectangle around them all, with the depth of the nearest.
void GlRenderer::Impl::FindKeptRegion(const RenderFrame& frame)
{
    // The screen rectangle around every kept-visible draw's bounds, and the
    // depth of its nearest corner. Draws wholly behind the camera are left out.
    keepDepth = 0.0f;
    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    // Start values beyond any real coordinate, so the first corner replaces them; nearest still at
    // 1e9 afterwards means that no corner was found.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    float nearest = 1e9f;
    for (const MeshDraw& d : frame.meshes)
    {
        if (!d.keepVisible || d.mesh == nullptr || d.transparent)
        {
            continue;
        }
        const MeshBounds b = d.mesh->GetBounds();
        for (int i = 0; i < 8; ++i)
        {
            // The three low bits of i choose the side on each axis: i = 5, binary 101, is max x,
            // min y, max z.
            const glm::vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                   (i & 4) ? b.max.z : b.min.z};
            const glm::vec4 clip = viewProj * d.model * glm::vec4(corner, 1.0f);
            // Dividing by a w near 0 or below it would throw the point far off or mirror it, so a
            // draw that crosses the near plane is framed by its remaining corners only.
            if (clip.w <= frame.camera.nearPlane)
            {
                continue;
            }
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            low = glm::min(low, ndc);
            high = glm::max(high, ndc);
            // Under a perspective projection, clip.w is the depth along the camera's forward axis,
            // the same measure the lit shader compares with u_keepDepth.
            nearest = std::min(nearest, clip.w);
        }
    }
    // Nothing kept is on screen: keepDepth stays 0, so the shader ignores the old keepRect.
    if (nearest >= 1e9f || high.x < -1.0f || low.x > 1.0f || high.y < -1.0f || low.y > 1.0f)
    {
        return;
    }
    // A little wider than the thing itself, so its outline shows whole.
    const glm::vec2 half = glm::max((high - low) * 0.5f * 1.35f, glm::vec2(0.02f));
    // Corners from x = -0.2 to 0.2 give a half width of 0.2 * 1.35 = 0.27. The floor of 0.02
    // matters too: the shader divides by this half size, which would be 0 for a thing seen
    // edge-on.
    keepRect = glm::vec4((low + high) * 0.5f, half);
    keepDepth = nearest;
}

// Frees the buffers of meshes long undrawn, such as those that no longer exist. A mesh that comes
// back is simply uploaded anew.
void GlRenderer::Impl::Evict()
{
    for (auto it = meshes.begin(); it != meshes.end();)
    {
        // lastUsed is at most frameNumber, so the unsigned difference does not wrap. A mesh last
        // drawn in frame 10 is still kept in frame 130 and goes in frame 131.
        if (frameNumber - it->second.lastUsed > EVICT_AFTER_FRAMES)
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

GlRenderer::GlRenderer(const GlRendererDesc& desc) : impl(std::make_unique<Impl>(desc))
{
}

// Defaulted here and not in the class, because deleting the Impl needs its full definition.
GlRenderer::~GlRenderer() = default;

// The line program is left out on purpose of the check: DrawLines skips itself without it.
bool GlRenderer::Valid() const
{
    return impl->lit.Valid() && impl->depth.Valid() && impl->sky.Valid() && impl->interface.Valid();
}

// May be lower than the count asked for (see Impl's constructor).
int GlRenderer::Samples() const
{
    return impl->samples;
}

// The counts of the latest Render, which starts them afresh each time.
RenderStats GlRenderer::LastStats() const
{
    return impl->stats;
}

// The order of the steps matters: targets and batches first, then the instance upload, the shadow
// map, the scene that reads it, the resolve, the interface, and the copy to the window.
void GlRenderer::Render(const RenderFrame& frame)
{
    Impl& r = *impl;
    ++r.frameNumber;
    r.stats = {};
    r.stats.meshDraws = static_cast<int>(frame.meshes.size());
    r.stats.lines = static_cast<int>(frame.lines.size());
    // A window without area, as when minimised, still gets targets of 1 x 1, so storage and
    // framebuffers stay valid.
    const glm::ivec2 size = glm::max(frame.viewport, glm::ivec2(1));
    r.EnsureTargets(size);
    const bool shadows = frame.light.shadows && r.depth.Valid();
    // The identity is only a filler when shadows are off: u_shadowsOn keeps the shader from using
    // the result.
    const glm::mat4 lightViewProj = shadows ? r.FitShadow(frame) : glm::mat4(1.0f);
    r.BuildBatches(frame, shadows ? &lightViewProj : nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    // One upload serves both passes, since batches address ranges of the same array. Sending it
    // whole as GL_STREAM_DRAW lets the driver give new memory where the GPU may still be reading
    // the last frame's.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instances.size() * sizeof(Instance)),
                 r.instances.data(), GL_STREAM_DRAW);

    if (shadows)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
        glViewport(0, 0, r.desc.shadowMapSize, r.desc.shadowMapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Both sides of a surface cast, so thin or open meshes shade whichever way they face the
        // light.
        glDisable(GL_CULL_FACE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depth a little away from the light, more on steep slopes, so that
        // surfaces do not shadow themselves. It adds to the bias in the lit shader and is switched
        // off again before the scene is drawn.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(r.depth.Id());
        glUniformMatrix4fv(r.depth.Uniform("u_lightViewProj"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProj));
        const int before = r.stats.drawCalls;
        for (const Batch& b : r.opaque)
        {
            if (b.casters > 0 && b.castingTriangles > 0)
            {
                // Casters lie at the start of each batch, so skip is 0 and the count ends before
                // the first draw that does not cast.
                r.DrawBatch(b, 0, b.casters, b.castingTriangles);
            }
        }
        r.stats.shadowDrawCalls = r.stats.drawCalls - before;
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, r.msaaFbo);
    // The shadow pass left the viewport at the shadow map's size.
    glViewport(0, 0, size.x, size.y);
    const Color& clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // glClear leaves depth untouched while the depth mask is off, so the mask is set first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (r.lit.Valid())
    {
        const Program& p = r.lit;
        glUseProgram(p.Id());
        const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
        glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p.Uniform("u_lightViewProj"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProj));
        const glm::vec3 toLight = -glm::normalize(frame.light.direction);
        glUniform3fv(p.Uniform("u_toLight"), 1, glm::value_ptr(toLight));
        const glm::vec3 lightColor = glm::vec3(frame.light.color) * frame.light.intensity;
        glUniform3fv(p.Uniform("u_lightColor"), 1, glm::value_ptr(lightColor));
        glUniform3f(p.Uniform("u_ambient"), frame.light.ambient.r, frame.light.ambient.g,
                    frame.light.ambient.b);
        glUniform1f(p.Uniform("u_shadowStrength"),
                    std::clamp(frame.light.shadowStrength, 0.0f, 1.0f));
        glUniform1f(p.Uniform("u_shadowTexel"), 1.0f / static_cast<float>(r.desc.shadowMapSize));
        glUniform1i(p.Uniform("u_shadowsOn"), shadows ? 1 : 0);
        glUniform3fv(p.Uniform("u_cameraPosition"), 1, glm::value_ptr(frame.camera.position));
        // The camera looks along +z in view space. The w of 0 makes this a direction, so the
        // camera's position does not enter.
        const glm::vec3 forward =
            glm::normalize(glm::vec3(glm::inverse(frame.camera.view) * glm::vec4(0, 0, 1, 0)));
        glUniform3fv(p.Uniform("u_cameraForward"), 1, glm::value_ptr(forward));
        const Atmosphere& a = frame.atmosphere;
        glUniform3f(p.Uniform("u_fogColor"), a.fogColor.r, a.fogColor.g, a.fogColor.b);
        const float fogSpan = a.fogEnd - a.fogStart;
        // Fog from 50 to 150 gives 0.01 per unit. An end at or before the start gives 0, which the
        // shader takes as no fog and which avoids the divide by 0.
        glUniform2f(p.Uniform("u_fog"), a.fogStart, fogSpan > 0.0f ? 1.0f / fogSpan : 0.0f);
        glUniform1f(p.Uniform("u_additive"), 0.0f);
        glUniform2f(p.Uniform("u_viewport"), static_cast<float>(size.x),
                    static_cast<float>(size.y));
        // Must run before the two uniforms below, which send what it stores.
        r.FindKeptRegion(frame);
        glUniform4fv(p.Uniform("u_keepRect"), 1, glm::value_ptr(r.keepRect));
        glUniform1f(p.Uniform("u_keepDepth"), r.keepDepth);
        glUniform1i(p.Uniform("u_shadowMap"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.shadowMap);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Left-handed world, GL's clip space: front faces wind clockwise on screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        for (const Batch& b : r.opaque)
        {
            // Skips the instances kept for their shadow alone, which stand at the front of the
            // batch. A batch made up only of those has nothing to draw here.
            if (b.count > b.shadowOnly)
            {
                r.DrawBatch(b, b.shadowOnly, b.count - b.shadowOnly);
            }
        }
        // Between opaque and transparent for a reason: transparent surfaces write no depth, so a
        // sky drawn after them would paint over them.
        r.DrawSky(frame);
        // DrawSky left its own program in use. The lit uniforms set above are stored in the
        // program object and need not be sent again.
        glUseProgram(p.Id());
        // Transparent surfaces (cones on the ground, effects) are never cut away.
        glUniform1f(p.Uniform("u_keepDepth"), 0.0f);
        // See-through surfaces show both sides; the lit shader turns the normal round for back
        // faces.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Transparent surfaces are still hidden by opaque ones in front, but do not hide one
        // another: their order comes from the sort in BuildBatches.
        glDepthMask(GL_FALSE);
        for (const Batch& b : r.transparent)
        {
            glUniform1f(p.Uniform("u_additive"), b.blend == BlendMode::Additive ? 1.0f : 0.0f);
            if (b.blend == BlendMode::Additive)
            {
                // Light is added; the target's alpha (what a screenshot
                // keeps as coverage) stays as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            }
            else
            {
                // Alpha has its own factors so that coverage adds up: a source of 0.5 over a
                // target of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give
                // 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
            }
            r.DrawBatch(b, 0, b.count);
        }
        glDepthMask(GL_TRUE);
    }
    r.DrawLines(frame);

    // Resolves the samples. GL ES 3.0 allows this only between equal rectangles, so there is no
    // scaling here.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The interface is drawn after the resolve, straight onto the single-sampled picture, and so
    // also appears in what ReadPixels returns.
    glBindFramebuffer(GL_FRAMEBUFFER, r.resolveFbo);
    glActiveTexture(GL_TEXTURE0);
    r.stats.interfaceDrawCalls = r.interface.Draw(frame.interface, size);
    r.stats.drawCalls += r.stats.interfaceDrawCalls;

    // A copy, so the resolve target keeps the finished frame for ReadPixels whatever becomes of
    // the window's buffers. Showing it, by swapping buffers, is left to the caller.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unbinding keeps later GL calls elsewhere from changing the last mesh's vertex array.
    glBindVertexArray(0);
    r.Evict();
}

// Returns the last rendered frame with its interface, top row first, or nothing if no frame has
// been rendered yet. The read makes the CPU wait for the GPU.
std::optional<PixelImage> GlRenderer::ReadPixels()
{
    Impl& r = *impl;
    if (r.resolveFbo == 0)
    {
        return std::nullopt;
    }
    PixelImage image;
    image.width = r.targetSize.x;
    image.height = r.targetSize.y;
    const auto rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(image.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.resolveFbo);
    // Rows are packed without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first and images start at the top, so row y goes to height - 1 -
    // y: of three rows, 0 goes to 2, 1 stays and 2 goes to 0.
    for (int y = 0; y < image.height; ++y)
    {
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes),
            rowBytes,
            image.rgba.begin() + static_cast<std::ptrdiff_t>(
                                     static_cast<std::size_t>(image.height - 1 - y) * rowBytes));
    }
    return image;
}

// Returns only once the GPU has carried out all commands given so far.
void GlRenderer::WaitIdle()
{
    glFinish();
}

// Expects width * height * 4 bytes of RGBA, top row first, as ReadPixels makes them. Failure is
// logged and returned as false, not thrown.
bool WritePng(const std::string& path, const PixelImage& image)
{
    // The size test comes first, so an empty image fails without stb being called. stb returns 0
    // when it cannot write the file.
    if (image.width <= 0 || image.height <= 0 ||
        stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0)
    {
        Debug::LogError("Screenshot \"" + path + "\" could not be written");
        return false;
    }
    return true;
}

}  // namespace ks::gl
