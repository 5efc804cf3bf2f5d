// One object of a subsystem kept per engine (the physics scene, the tween
// manager): made on the first request, stepped in one frame phase, and
// destroyed together with the engine's frame hooks, so a later engine made
// at the same address starts with a fresh one.
//
//     TweenManager& manager = PerEngine<TweenManager>::Get(
//         engine, FramePhase::Tweens, [](Engine&) { return std::make_unique<TweenManager>(); },
//         [](TweenManager& m, float dt) { m.Advance(dt); });
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_phase.h"

namespace ks
{

template <class T>
class PerEngine
{
public:
    // The engine's object, or null before its first Get.
    static T* Find(const Engine& engine);
    // The engine's object, made by make and hooked to step on first use.
    static T& Get(Engine& engine, FramePhase phase,
                  const std::function<std::unique_ptr<T>(Engine&)>& make,
                  std::function<void(T&, float)> step);

private:
    struct Installed
    {
        const Engine* engine = nullptr;
        std::unique_ptr<T> object;
    };

    // Rides inside the step hook: when the engine destroys its hooks, the
    // object leaves the table and is destroyed.
    class Uninstall
    {
    public:
        explicit Uninstall(const Engine& owner) : engine(&owner) {}
        ~Uninstall();
        Uninstall(const Uninstall&) = delete;
        Uninstall& operator=(const Uninstall&) = delete;

    private:
        const Engine* engine;
    };

    static std::vector<Installed>& Table();
};

template <class T>
std::vector<typename PerEngine<T>::Installed>& PerEngine<T>::Table()
{
    static std::vector<Installed> table;
    return table;
}

template <class T>
PerEngine<T>::Uninstall::~Uninstall()
{
    auto& table = Table();
    auto found = std::find_if(table.begin(), table.end(),
                              [this](const Installed& i) { return i.engine == engine; });
    if (found != table.end())
    {
        // Moved out first: the object's destructor may look the table up.
        std::unique_ptr<T> object = std::move(found->object);
        table.erase(found);
    }
}

template <class T>
T* PerEngine<T>::Find(const Engine& engine)
{
    for (const Installed& installed : Table())
    {
        if (installed.engine == &engine)
        {
            return installed.object.get();
        }
    }
    return nullptr;
}

template <class T>
T& PerEngine<T>::Get(Engine& engine, FramePhase phase,
                     const std::function<std::unique_ptr<T>(Engine&)>& make,
                     std::function<void(T&, float)> step)
{
    if (T* existing = Find(engine))
    {
        return *existing;
    }
    std::unique_ptr<T> owned = make(engine);
    T& object = *owned;
    Table().push_back({&engine, std::move(owned)});
    auto uninstall = std::make_shared<Uninstall>(engine);
    engine.AddFrameHook(
        phase, [&object, uninstall, step = std::move(step)](float dt) { step(object, dt); });
    return object;
}

}  // namespace ks
