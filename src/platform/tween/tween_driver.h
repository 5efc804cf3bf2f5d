// What a tween moves. The tween manager owns timing, easing, loops and
// lifetime; a driver knows one kind of value: it reads where the value starts,
// writes it at a given progress, and says how long the move is for
// speed-based timing. New kinds of tween (an interface rectangle, a material
// property) are a driver each, handed to TweenManager::Create.
//
//     class Fade : public ks::TweenDriver { ... };
//     ks::Tween t = manager.Create(std::make_unique<Fade>(group), 0.5f);
#pragma once

#include "platform/engine/block_pool.h"
#include "platform/engine/inplace_function.h"

namespace ks
{

// How a driver reads and writes its value: held in place (inplace_function.h),
// so a tween's accessors allocate nothing.
template <class T>
using Getter = InplaceFunction<T()>;
template <class T>
using Setter = InplaceFunction<void(const T&)>;
using WaypointHandler = InplaceFunction<void(int)>;

// Drivers come from the block pool (PooledObject): a tween started while
// the game plays allocates no driver once the pool has grown.
class TweenDriver : public PooledObject
{
public:
    virtual ~TweenDriver() = default;

    // Reads the start value. Called once, when the tween's delay first ends.
    virtual void Begin() = 0;
    // The length of the move, right after Begin: a speed-based tween lasts
    // Length() / speed seconds (units per second, degrees per second...).
    virtual float Length() const = 0;
    // Writes the value at progress `eased` (0 at the start, 1 at the end; a
    // curve ease may go past either). `linear` is the same moment as un-eased
    // time through the loop, 0..1 (a jump's arc runs on it).
    virtual void Apply(float eased, float linear) = 0;
    // A loop starts: the first one after the delay, then each repeat
    // (`backward` for the return legs of yoyo loops).
    virtual void OnLoopStart(bool backward);
    // Back to the start state for a restart; `eased` is the ease at time 0.
    virtual void Rewind(float eased);
    // The tween is being killed (a sequence kills what it holds).
    virtual void OnKilled() {}
    // Paths report waypoints; other kinds ignore the handler.
    virtual void SetWaypointHandler(WaypointHandler handler);

protected:
    // True once a notification sent from inside Apply or OnLoopStart has
    // killed or restarted the tween: a driver stops notifying then.
    bool Interrupted() const;

private:
    friend class TweenManager;
    const unsigned* liveRun = nullptr;
    unsigned run = 0;
};

}  // namespace ks
