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
#include <memory>
#include <vector>

#include "platform/engine/block_pool.h"
#include "platform/engine/curve.h"
#include "platform/engine/inplace_function.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_handler.h"
#include "platform/tween/value_driver.h"

namespace ks
{

// What a tween acts on: an identity for KillTweensOf / RestartTweensOf, and a
// liveness test checked before every write (held in place; a target can be
// moved, not copied).
struct TweenTarget
{
    const void* id = nullptr;
    InplaceFunction<bool()> isAlive;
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
    Tween To(Getter<T> get, Setter<T> set, T end, float duration, TweenTarget target = {});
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
        EaseFunction customEase;
        // A curve ease's keys, copied into pooled room (kept when the record
        // is recycled); used when hasEaseCurve.
        PooledVector<Keyframe> easeKeys;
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
        TweenHandler<> onStart;
        TweenHandler<> onComplete;
        // Completing by Kill(true) jumps to the end without a start.
        bool startMuted = false;
        PooledVector<TweenCallback> whenDone;
    };

    // The records, in chunks that never move: a record stays where it is
    // while more are added (handlers add tweens while others are walked),
    // and the store grows a chunk of records at a time.
    class RecordStore
    {
    public:
        Record& operator[](uint32_t index) { return chunks[index / CHUNK][index % CHUNK]; }
        const Record& operator[](uint32_t index) const
        {
            return chunks[index / CHUNK][index % CHUNK];
        }
        uint32_t size() const { return count; }
        // A new record at the end; returns its index.
        uint32_t Add();
        // The first chunk, made with the manager rather than by its first tween.
        void Reserve();

    private:
        static constexpr uint32_t CHUNK = 64;
        std::vector<std::unique_ptr<Record[]>> chunks;
        uint32_t count = 0;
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
    RecordStore records;
    std::vector<uint32_t> freeRecords;
    std::vector<uint32_t> updated;  // top-level tweens, in creation order
    std::vector<uint32_t> dead;
    // What Recycle releases last, kept so that recycling allocates nothing.
    std::vector<std::unique_ptr<TweenDriver>> releasedDrivers;
    std::vector<TweenTarget> releasedTargets;
    int busy = 0;
};

template <class T>
Tween TweenManager::To(Getter<T> get, Setter<T> set, T end, float duration, TweenTarget target)
{
    return Create(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), duration,
                  std::move(target));
}

}  // namespace ks
