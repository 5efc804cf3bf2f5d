#include "platform/particles/effect_pool.h"

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/particles/particle_effect.h"

namespace ks
{
namespace
{

// The put-away effects of one template and the local pose a fresh one has.
struct EffectPool
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<Ref<ParticleEffect>> idle;
};

// Class-wide, as the loaded templates are: the entries of a scene that has
// gone read as dead and are dropped when met.
std::map<std::string, EffectPool>& Pools()
{
    static std::map<std::string, EffectPool> pools;
    return pools;
}

ParticleEffect* Reusable(SceneObject& object)
{
    auto* effect = object.GetComponent<ParticleEffect>();
    if (effect == nullptr || object.ComponentCount() != 1 ||
        object.GetTransform().ChildCount() != 0 || !effect->playOnAwake ||
        !effect->destroyWhenDone)
    {
        return nullptr;
    }
    return effect;
}

// A rotation is normalised whenever it is set, which may move its last bit,
// so a put-away effect that was turned or scaled could not be set back to
// exactly a fresh one's pose: such an effect goes, as it would have.
bool KeptTemplatePose(const Transform& transform, const EffectPool& pool)
{
    return transform.LocalRotation() == pool.rotation && transform.LocalScale() == pool.scale;
}

ParticleEffect* TakeIdle(EffectPool& pool)
{
    const Scene* active = Scenes().ActiveScene();
    while (!pool.idle.empty())
    {
        ParticleEffect* effect = pool.idle.back().Get();
        pool.idle.pop_back();
        if (effect == nullptr || effect->IsBeingDestroyed())
        {
            continue;
        }
        if (&effect->GetObject().GetScene() == active &&
            KeptTemplatePose(effect->GetTransform(), pool))
        {
            return effect;
        }
        Destroy(effect->GetObject());
    }
    return nullptr;
}

// Registers a fresh reusable effect with its template's pool: the pose a
// fresh one has, and its putting away when done.
EffectPool& Adopt(const Template& effect, SceneObject& made, ParticleEffect& particles)
{
    EffectPool& pool = Pools()[effect.Path()];
    const Transform& transform = made.GetTransform();
    pool.position = transform.LocalPosition();
    pool.rotation = transform.LocalRotation();
    pool.scale = transform.LocalScale();
    particles.whenDone = [home = &pool](ParticleEffect& done)
    {
        done.GetObject().SetActive(false);
        home->idle.emplace_back(&done);
    };
    return pool;
}

}  // namespace

void PrepareEffects(const Template& effect, int count)
{
    if (!effect)
    {
        return;
    }
    const Scene* active = Scenes().ActiveScene();
    int waiting = 0;
    if (auto found = Pools().find(effect.Path()); found != Pools().end())
    {
        for (const Ref<ParticleEffect>& idle : found->second.idle)
        {
            waiting += idle && !idle->IsBeingDestroyed() && &idle->GetObject().GetScene() == active;
        }
    }
    std::vector<ParticleEffect*> made;
    EffectPool* pool = nullptr;
    for (; waiting < count; ++waiting)
    {
        SceneObject* object = Instantiate(effect);
        if (object == nullptr)
        {
            break;
        }
        ParticleEffect* particles = Reusable(*object);
        if (particles == nullptr)
        {
            Destroy(*object);
            break;
        }
        pool = &Adopt(effect, *object, *particles);
        object->SetActive(false);
        made.push_back(particles);
    }
    if (pool != nullptr)
    {
        // Spawns take from the back: the first made goes last.
        pool->idle.reserve(pool->idle.size() + made.size());
        for (auto at = made.rbegin(); at != made.rend(); ++at)
        {
            pool->idle.emplace_back(*at);
        }
    }
}

SceneObject* SpawnEffect(const Template& effect)
{
    auto found = Pools().find(effect.Path());
    if (found != Pools().end())
    {
        EffectPool& pool = found->second;
        if (ParticleEffect* again = TakeIdle(pool))
        {
            again->GetTransform().SetLocalPosition(pool.position);
            again->GetObject().SetActive(true);
            again->Play();  // what awaking did: the desc afresh, then play
            return &again->GetObject();
        }
    }
    SceneObject* made = Instantiate(effect);
    if (made == nullptr)
    {
        return nullptr;
    }
    if (ParticleEffect* particles = Reusable(*made))
    {
        Adopt(effect, *made, *particles);
    }
    return made;
}

}  // namespace ks
