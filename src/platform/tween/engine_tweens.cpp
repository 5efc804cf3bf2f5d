#include "platform/tween/engine_tweens.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace ks
{
namespace
{

struct Installed
{
    const Engine* engine = nullptr;
    std::unique_ptr<TweenManager> manager;
};

std::vector<Installed>& Table()
{
    static std::vector<Installed> table;
    return table;
}

// Rides inside the engine's tween-step hook: the engine destroys its hooks
// when it goes, and with this the manager goes too, so a later engine made at
// the same address never inherits stale tweens.
class Uninstall
{
public:
    explicit Uninstall(const Engine& owner) : engine(&owner) {}
    ~Uninstall()
    {
        auto& table = Table();
        auto found = std::find_if(table.begin(), table.end(),
                                  [this](const Installed& i) { return i.engine == engine; });
        if (found != table.end())
        {
            std::unique_ptr<TweenManager> manager = std::move(found->manager);
            table.erase(found);
        }
    }
    Uninstall(const Uninstall&) = delete;
    Uninstall& operator=(const Uninstall&) = delete;

private:
    const Engine* engine;
};

}  // namespace

TweenManager& Tweens()
{
    Engine* engine = Engine::Current();
    assert(engine != nullptr && "tweens need a current engine");
    return TweensOf(*engine);
}

TweenManager& TweensOf(Engine& engine)
{
    auto& table = Table();
    for (const Installed& installed : table)
    {
        if (installed.engine == &engine)
        {
            return *installed.manager;
        }
    }
    auto owned = std::make_unique<TweenManager>();
    TweenManager& manager = *owned;
    table.push_back({&engine, std::move(owned)});
    auto uninstall = std::make_shared<Uninstall>(engine);
    engine.AddFrameHook(FramePhase::Tweens,
                        [&manager, uninstall](float dt) { manager.Advance(dt); });
    return manager;
}

TweenTarget TargetOf(const SceneObject& object)
{
    return {&object, [ref = Ref<const SceneObject>(&object)] { return ref.IsAlive(); }};
}

TweenTarget TargetOf(const Component& component)
{
    return {&component.GetObject(),
            [ref = Ref<const Component>(&component)] { return ref.IsAlive(); }};
}

}  // namespace ks
