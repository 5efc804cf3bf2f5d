#include "runner/coin.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/particles/effect_pool.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/transform_tweens.h"

namespace Runner
{

void Coin::Update()
{
    GetTransform().Rotate(ks::WORLD_UP, angularSpeed * ks::Time::DeltaTime(), ks::Space::Self);
}

int Coin::Collect()
{
    ks::Transform& coin = GetTransform();
    if (collectVFX)
    {
        // Made without a parent first, so the effect keeps its template's own
        // local pose; that local position is then an offset from the coin.
        if (ks::SceneObject* effect = ks::SpawnEffect(collectVFX))
        {
            ks::Transform& at = effect->GetTransform();
            at.SetPosition(coin.Position() + at.LocalPosition());
        }
    }
    // Killed first so that a second pickup starts the shrink over rather than
    // racing the first one's tween.
    ks::Tweens().KillTweensOf(&GetObject());
    ks::Tween shrink = ks::ScaleTo(coin, 0.0f, scaleTime);
    // A curve without keys reads 0 throughout and would hold the coin at full
    // size; such a coin shrinks with the tweens' default easing instead.
    if (!scaleCurve.Empty())
    {
        shrink.SetEase(scaleCurve);
    }
    return count;
}

void Coin::PrepareEffects(int atOnce) const
{
    ks::PrepareEffects(collectVFX, atOnce);
}

void Describe(ks::Fields<Coin>& f)
{
    f.Field("count", &Coin::count);
    f.Field("angularSpeed", &Coin::angularSpeed);
    f.Field("collectVFX", &Coin::collectVFX);
    f.Field("scaleTime", &Coin::scaleTime, {.min = 0.0});
    f.Field("scaleCurve", &Coin::scaleCurve);
}

namespace
{
const ks::ComponentType<Coin> COIN_COMPONENT("Coin");
}

}  // namespace Runner
