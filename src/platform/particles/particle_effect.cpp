#include "platform/particles/particle_effect.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/particles/billboard.h"
#include "platform/rendering/mesh.h"

namespace ks
{

namespace
{

// One unit across in the XY plane, facing -Z: toward a camera whose rotation
// the billboard takes. Twelve sides read as a round blob where a square
// would show its corners.
std::shared_ptr<const Mesh> ParticleDisc()
{
    static const std::shared_ptr<const Mesh> disc = []
    {
        constexpr int SIDES = 12;
        std::vector<glm::vec3> vertices{glm::vec3(0.0f)};
        std::vector<std::uint32_t> triangles;
        for (int i = 0; i < SIDES; ++i)
        {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / SIDES;
            vertices.emplace_back(0.5f * std::sin(a), 0.5f * std::cos(a), 0.0f);
            const auto k = static_cast<std::uint32_t>(i + 1);
            triangles.insert(triangles.end(), {0u, k, k % SIDES + 1});
        }
        auto mesh = std::make_shared<Mesh>("Particle Disc");
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::vector<glm::vec3>(SIDES + 1, glm::vec3(0.0f, 0.0f, -1.0f)));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }();
    return disc;
}

}  // namespace

void ParticleEffect::Play()
{
    simulation.SetDesc(effect);
    simulation.Play();
    played = true;
}

void ParticleEffect::PlayAt(const glm::vec3& position)
{
    GetTransform().SetPosition(position);
    Play();
}

void ParticleEffect::Stop(bool clear)
{
    simulation.Stop(clear);
}

void ParticleEffect::Awake()
{
    simulation.SetDesc(effect);
    if (playOnAwake)
    {
        Play();
    }
}

void ParticleEffect::LateUpdate()
{
    const Transform& transform = GetTransform();
    simulation.Step(Time::DeltaTime(), {transform.Position(), transform.Rotation()});
    if (destroyWhenDone && played && !simulation.IsAlive())
    {
        if (whenDone)
        {
            whenDone(*this);
        }
        else
        {
            Destroy(GetObject());
        }
    }
}

void ParticleEffect::CollectDraws(const glm::quat& cameraRotation, std::vector<MeshDraw>& into)
{
    const Mesh* quad = ParticleDisc().get();
    for (const ParticleEffect* effect : Engine::Current()->AllOfType<ParticleEffect>())
    {
        const ParticleSimulation& simulation = effect->simulation;
        // The simulation's settings, not the component's field: the look of
        // what is flying follows the desc it was emitted with, as its colour does.
        const BlendMode blend = simulation.Desc().additive ? BlendMode::Additive : BlendMode::Alpha;
        for (const Particle& particle : simulation.Particles())
        {
            const Color color = simulation.ColorOf(particle);
            MeshDraw draw;
            draw.mesh = quad;
            draw.model =
                BillboardMatrix(particle.position, simulation.SizeOf(particle), cameraRotation);
            // Lit like everything else, the quads would darken with their
            // facing; the emission keeps them at their own colour.
            draw.baseColor = color;
            draw.emissionColor = {color.r, color.g, color.b, 1.0f};
            if (blend == BlendMode::Additive)
            {
                // Light of their own: the sun's on top of the emission would
                // add up to twice their colour and wash every spark out to
                // white over a bright road. Only the alpha is kept, to scale
                // what they add.
                draw.baseColor = {0.0f, 0.0f, 0.0f, color.a};
            }
            draw.transparent = true;
            draw.blend = blend;
            draw.castShadows = false;
            into.push_back(draw);
        }
    }
}

void Describe(Fields<ParticleEffect>& fields)
{
    fields.Field("effect", &ParticleEffect::effect)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("destroyWhenDone", &ParticleEffect::destroyWhenDone)
        .Operation("Play", &ParticleEffect::Play);
}

static const ComponentType<ParticleEffect> PARTICLE_EFFECT_COMPONENT("ParticleEffect");

}  // namespace ks
