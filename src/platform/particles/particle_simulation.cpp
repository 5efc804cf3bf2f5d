#include "platform/particles/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace ks
{

namespace
{

float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// The most particles room is made for ahead of play; an effect allowed more
// grows past it only if it really holds that many.
constexpr int MAX_ROOM_AHEAD = 1024;

float Normalised(const Particle& particle)
{
    return particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f)
                                    : 1.0f;
}

}  // namespace

ParticleSimulation::ParticleSimulation(const ParticleEffectDesc& value) : desc(value)
{
    random.Reseed(desc.seed);
    MakeRoom();
}

void ParticleSimulation::SetDesc(const ParticleEffectDesc& value)
{
    desc = value;
    random.Reseed(desc.seed);
    MakeRoom();
}

void ParticleSimulation::MakeRoom()
{
    // Room for every particle the effect may hold, made with its settings
    // (when it loads), so that emitting in play allocates nothing.
    particles.reserve(static_cast<std::size_t>(std::clamp(desc.maxParticles, 0, MAX_ROOM_AHEAD)));
}

// Emits nothing itself; the burst waits for the next Step, which supplies the pose.
void ParticleSimulation::Play()
{
    emitting = true;
    burstPending = true;
    emissionTime = 0.0f;
    emittedThisLoop = 0;
}

void ParticleSimulation::Stop(bool clear)
{
    emitting = false;
    burstPending = false;
    if (clear)
    {
        particles.clear();
    }
}

void ParticleSimulation::Step(float deltaTime, const EmitterPose& pose)
{
    const float dt = deltaTime > 0.0f && std::isfinite(deltaTime) ? deltaTime : 0.0f;

    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
    // it.
    const float keep = std::max(0.0f, 1.0f - Finite(desc.drag, 0.0f) * dt);
    const glm::vec3 gravity{Finite(desc.gravity.x, 0.0f), Finite(desc.gravity.y, 0.0f),
                            Finite(desc.gravity.z, 0.0f)};
    for (Particle& particle : particles)
    {
        particle.age += dt;
        particle.velocity = (particle.velocity + gravity * dt) * keep;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (!emitting)
    {
        return;
    }
    if (burstPending)
    {
        burstPending = false;
        Emit(desc.burstCount, pose);
    }
    const float duration = Finite(desc.duration, 0.0f);
    const float rate = std::max(Finite(desc.rate, 0.0f), 0.0f);
    // Counting from the start of the loop rather than adding up per-frame
    // shares keeps rounding from losing a particle now and then.
    emissionTime += dt;
    // At rate 10, steps of 0.25 s give due 2 and then 5, so the second step emits 3. Capping at
    // duration keeps a long frame from emitting past the end.
    const auto due = static_cast<int>(std::floor(rate * std::min(emissionTime, duration)));
    Emit(due - emittedThisLoop, pose);
    // Advances even when Emit had no room, which is why skipped particles are not made up later.
    emittedThisLoop = due;
    if (emissionTime >= duration)
    {
        // A looping effect starts over, burst included; one with no
        // duration cannot loop (it would burst every frame for ever).
        if (desc.looping && duration > 0.0f)
        {
            // The overshoot carries into the new loop: 1.25 s with duration 1 resumes at 0.25 s.
            // The new burst goes out on the next Step.
            emissionTime = std::fmod(emissionTime, duration);
            emittedThisLoop = 0;
            burstPending = true;
        }
        else
        {
            emitting = false;
        }
    }
}

void ParticleSimulation::Emit(int count, const EmitterPose& pose)
{
    // With 250 alive and a maximum of 256, a request for 10 yields 6. Room turns negative if the
    // maximum drops below the living count, and the loop then does not run.
    const auto room =
        static_cast<int>(std::max(desc.maxParticles, 0)) - static_cast<int>(particles.size());
    const int emitted = std::min(count, room);
    // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine rather than
    // the angle avoids crowding around the axis.
    const float cosSpread =
        std::cos(glm::radians(std::clamp(Finite(desc.spreadAngle, 0.0f), 0.0f, 180.0f)));
    for (int i = 0; i < emitted; ++i)
    {
        // Uniform over the spherical cap within spreadAngle of +Y.
        const float cosTheta = random.Range(cosSpread, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, glm::two_pi<float>());
        const glm::vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        const glm::vec3 direction = pose.rotation * local;

        Particle particle;
        const float radius = std::max(Finite(desc.emitRadius, 0.0f), 0.0f);
        if (radius > 0.0f)
        {
            // Cube root: uniform through the ball's volume, not bunched at its centre.
            const glm::vec3 within{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                   random.Range(-1.0f, 1.0f)};
            const float length = glm::length(within);
            if (length > 0.0f)
            {
                particle.position = within / length * radius * std::cbrt(random.Unit());
            }
        }
        particle.position += pose.position;
        const float speed = Finite(desc.startSpeed, 0.0f) *
                            (1.0f - Finite(desc.startSpeedRandom, 0.0f) * random.Unit());
        particle.velocity = direction * speed;
        particle.lifetime = Finite(desc.lifetime, 0.0f) *
                            (1.0f - Finite(desc.lifetimeRandom, 0.0f) * random.Unit());
        particle.startSize = Finite(desc.startSize, 0.0f) *
                             (1.0f - Finite(desc.startSizeRandom, 0.0f) * random.Unit());
        // A particle without a positive lifetime is dropped, though its random draws are already
        // spent.
        if (particle.lifetime > 0.0f)
        {
            particles.push_back(particle);
        }
    }
}

float ParticleSimulation::SizeOf(const Particle& particle) const
{
    if (desc.sizeOverLife.Empty())
    {
        return particle.startSize;
    }
    // A curve dipping below zero gives size 0 instead of a mirrored quad.
    return particle.startSize * std::max(desc.sizeOverLife.Evaluate(Normalised(particle)), 0.0f);
}

Color ParticleSimulation::ColorOf(const Particle& particle) const
{
    return desc.startColor * desc.colorOverLife.Evaluate(Normalised(particle));
}

}  // namespace ks
