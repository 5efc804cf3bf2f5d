// Sequence: a tween made of tweens placed on one timeline. It is a Tween
// itself (delay, loops, ease, kill, restart, completion all apply); the
// tweens inside are moved only by it. Its ease is linear unless set.
//
//     ks::Sequence s = manager.NewSequence();
//     s.Insert(0.0f, manager.To(getPos, setPos, rest, 0.3f));
//     s.Insert(0.0f, manager.To(getScale, setScale, big, 0.5f));
//     s.Kill(/*complete=*/true);   // both jump to their ends
//
// A sequence lasts until its last tween ends (insert time + delay + all
// loops). Tweens with endless loops play once inside a sequence; a tween
// inside takes its speed-based flag as a plain duration, since a sequence
// measures its timeline when the tweens are inserted.
#pragma once

#include "platform/tween/tween.h"

namespace ks
{

class Sequence : public Tween
{
public:
    Sequence() = default;

    // Places `tween` at `time` seconds on the sequence's timeline. The tween
    // stops being moved by the frame; killing the sequence kills it.
    Sequence& Insert(float time, Tween tween);

private:
    friend class TweenManager;
    explicit Sequence(Tween tween) : Tween(tween) {}
};

}  // namespace ks
