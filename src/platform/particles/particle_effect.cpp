#include "platform/particles/particle_effect.h"

#include <memory>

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
// the billboard takes.
std::shared_ptr<const Mesh> ParticleQuad()
{
    static const std::shared_ptr<const Mesh> quad = []
    {
        auto mesh = std::make_shared<Mesh>("Particle Quad");
        mesh->SetVertices(
            {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
        mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }();
    return quad;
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
        Destroy(GetObject());
    }
}

void ParticleEffect::CollectDraws(const glm::quat& cameraRotation, std::vector<MeshDraw>& into)
{
    const Mesh* quad = ParticleQuad().get();
    for (const ParticleEffect* effect : FindAllOfType<ParticleEffect>())
    {
        const ParticleSimulation& simulation = effect->simulation;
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
            draw.transparent = true;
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

}  // namespace ks
