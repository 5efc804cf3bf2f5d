// Liveness tracking behind weak references. Every scene object, transform,
// component and scene derives from Trackable; each one takes a slot in a
// process-wide table when it is made and bumps the slot's generation when it
// is deleted, so an id taken earlier reads as dead from then on, even when
// the slot has been reused by something newer.
//
// Game code does not use this directly: it holds Ref<T> (ref.h).
#pragma once

#include <cstdint>

namespace ks
{

struct LifetimeId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live thing

    friend bool operator==(const LifetimeId&, const LifetimeId&) = default;
};

class Trackable
{
public:
    Trackable();
    virtual ~Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    LifetimeId GetLifetimeId() const { return lifetimeId; }

    // True while the thing that held id has not been deleted.
    static bool IsLive(LifetimeId id);

private:
    LifetimeId lifetimeId;
};

}  // namespace ks
