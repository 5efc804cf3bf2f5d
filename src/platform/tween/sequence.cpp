/*
 * Passes a tween to the manager that owns the sequence, and does nothing if the sequence is gone
 * or the tween belongs to another manager.
 */
#include "platform/tween/sequence.h"

#include "platform/tween/tween_manager.h"

namespace ks
{

Sequence& Sequence::Insert(float time, Tween tween)
{
    TweenManager* manager = Manager();
    if (manager != nullptr && manager->Find(index, generation) != nullptr &&
        tween.Manager() == manager)
    {
        manager->Insert(index, time, tween);
    }
    return *this;
}

}  // namespace ks
