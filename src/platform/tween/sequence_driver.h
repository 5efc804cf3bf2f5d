// The driver behind a Sequence: it places the tweens inserted into it on the
// sequence's timeline. Internal to the tween manager.
#pragma once

#include <cstdint>
#include "platform/engine/block_pool.h"
#include "platform/tween/tween_driver.h"

namespace ks
{

class TweenManager;

class SequenceDriver final : public TweenDriver
{
public:
    explicit SequenceDriver(TweenManager& owner) : manager(owner) {}

    void Add(uint32_t index, uint32_t generation, float time);

    void Begin() override {}
    float Length() const override;
    void Apply(float eased, float linear) override;
    void OnLoopStart(bool backward) override;
    void Rewind(float eased) override;
    void OnKilled() override;

private:
    struct Entry
    {
        uint32_t index = 0;
        uint32_t generation = 0;
        float time = 0.0f;
    };

    void RewindAll();

    TweenManager& manager;
    PooledVector<Entry> entries;  // pooled: a show animation allocates nothing
    // Where the playhead was at the last Apply, to know its direction.
    double playhead = 0.0;
};

}  // namespace ks
