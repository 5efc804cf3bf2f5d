/*
 * Gives each engine its own tween manager, advanced in the Tweens phase, and builds the targets
 * that tie tweens to scene objects.
 */
#include "platform/tween/engine_tweens.h"

#include <cassert>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/per_engine.h"

namespace ks
{
TweenManager& Tweens()
{
    Engine* engine = Engine::Current();
    assert(engine != nullptr && "tweens need a current engine");
    return TweensOf(*engine);
}

TweenManager& TweensOf(Engine& engine)
{
    return PerEngine<TweenManager>::Get(
        engine, FramePhase::Tweens, [](Engine&) { return std::make_unique<TweenManager>(); },
        [](TweenManager& manager, float dt) { manager.Advance(dt); });
}

TweenTarget TargetOf(const SceneObject& object)
{
    return {&object, [ref = Ref<const SceneObject>(&object)] { return ref.IsAlive(); }};
}

// The identity is the owning object's address, but life follows the component, so the target stops
// being alive with the component even if its object remains.
TweenTarget TargetOf(const Component& component)
{
    return {&component.GetObject(),
            [ref = Ref<const Component>(&component)] { return ref.IsAlive(); }};
}

}  // namespace ks
