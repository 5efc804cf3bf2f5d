// TweenManager: owns every tween of one engine and moves them once per frame,
// in the frame's tween step (after async continuations and routines, before
// LateUpdate). Tests and tools may own one directly and call Advance.
//
//     ks::TweenManager tweens;
//     float x = 0;
//     tweens.To<float>([&] { return x; }, [&](const float& v) { x = v; }, 5.0f, 1.0f)
//         .SetEase(ks::Ease::Linear);
//     tweens.Advance(0.5f);   // x == 2.5
//
// Tweens bound to a target (TweenTarget) are killed, without writing, as soon
// as the target reads as dead; KillTweensOf / RestartTweensOf act on every
// tween bound to one target. Re-entrancy: handlers may create, kill or restart
// any tween, this one included. A tween created inside the tween step first
// moves in the next frame's step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/curve.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/value_driver.h"

namespace ks
{

// What a tween acts on: an identity for KillTweensOf / RestartTweensOf, and a
// liveness test checked before every write.
struct TweenTarget
{
    const void* id = nullptr;
    std::function<bool()> isAlive;
};

class TweenManager
{
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween of `driver` over `duration` seconds, playing, default ease.
    Tween Create(std::unique_ptr<TweenDriver> driver, float duration, TweenTarget target = {});
    // A value read and written through a getter and setter (float, 2D, 3D
    // vectors and colours).
    template <class T>
    Tween To(std::function<T()> get, std::function<void(const T&)> set, T end, float duration,
             TweenTarget target = {});
    // An empty sequence, playing, linear; fill it with Sequence::Insert.
    Sequence NewSequence();

    // Moves every playing tween that is not manual by dt seconds.
    void Advance(float dt);

    // Both return how many tweens they acted on.
    int KillTweensOf(const void* target, bool complete = false);
    int RestartTweensOf(const void* target, bool includeDelay = true);

    // Live tweens, sequences and the tweens inside them included.
    std::size_t ActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;
    friend class TweenDriver;
    friend class SequenceDriver;

    static constexpr uint32_t NONE = UINT32_MAX;

    struct Record
    {
        uint32_t generation = 1;
        unsigned run = 0;  // bumped by kill and restart: a render in progress stops
        bool inUse = false;
        bool killed = false;
        std::unique_ptr<TweenDriver> driver;
        float duration = 0.0f;
        float speed = 0.0f;
        float delay = 0.0f;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = DEFAULT_EASE;
        std::function<float(float)> customEase;
        // A curve ease, copied into the record (its keys reuse the record's
        // room when it is recycled); used when hasEaseCurve.
        AnimationCurve easeCurve;
        bool hasEaseCurve = false;
        bool speedBased = false;
        bool manual = false;
        bool autoKill = true;
        bool playing = true;
        bool begun = false;    // start values read (once per tween)
        bool running = false;  // delay over in this run
        bool complete = false;
        double elapsed = 0.0;  // since this run started, delay included
        int loop = 0;
        uint32_t parent = NONE;
        TweenTarget target;
        std::function<void()> onStart;
        std::function<void()> onComplete;
        std::vector<std::function<void()>> whenDone;
    };

    // Keeps recycling of killed records until the outermost call returns, so
    // that a record stays where it is while anything is walking it.
    class Busy;

    // The manager a handle names, or null once that manager is gone.
    static TweenManager* FromSlot(uint32_t slot, uint32_t generation);
    // Durations and delays from data or arithmetic: anything but a finite,
    // non-negative number of seconds counts as 0.
    static float Seconds(float value);

    Record* Find(uint32_t index, uint32_t generation);
    const Record* Find(uint32_t index, uint32_t generation) const;
    Tween HandleOf(uint32_t index) const;
    uint32_t Allocate();
    void Recycle();

    double TotalTime(const Record& record) const;
    float EaseAt(const Record& record, float linear) const;
    bool TargetAlive(const Record& record) const;
    void ApplyAt(Record& record, int loop, float fraction);
    // Moves the record's timeline to `time` (seconds since its run started,
    // delay included); forward moves fire the events on the way.
    void MoveTo(uint32_t index, double time);
    void MoveBackTo(Record& record, double time);
    void Finish(uint32_t index);
    void Kill(uint32_t index, bool complete);
    void Rewind(Record& record);
    void Restart(uint32_t index, bool includeDelay);
    // Calls act with the index of every live tween of target (only those
    // outside sequences when asked), each tested as the walk reaches it, so
    // one that an earlier act ended is skipped; returns how many it called.
    template <class Act>
    int ActOnTweensOf(const void* target, bool outsideSequences, Act act);
    void Insert(uint32_t sequence, float time, Tween child);

    uint32_t slot = 0;
    uint32_t slotGeneration = 0;
    std::deque<Record> records;  // a deque: growing never moves a record
    std::vector<uint32_t> freeRecords;
    std::vector<uint32_t> updated;  // top-level tweens, in creation order
    std::vector<uint32_t> dead;
    // What Recycle releases last, kept so that recycling allocates nothing.
    std::vector<std::unique_ptr<TweenDriver>> releasedDrivers;
    std::vector<TweenTarget> releasedTargets;
    int busy = 0;
};

template <class T>
Tween TweenManager::To(std::function<T()> get, std::function<void(const T&)> set, T end,
                       float duration, TweenTarget target)
{
    return Create(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), duration,
                  std::move(target));
}

}  // namespace ks
