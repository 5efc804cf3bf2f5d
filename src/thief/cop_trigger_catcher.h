// CopTriggerCatcher: sits on a policeman and plays the cop triggers he walks
// into. On entering a CopTrigger meant for him (its OnlyForThis empty or
// naming this catcher) it pauses his patrol route, sets "Walk" off on the
// animator of its own object (or, without one there, the first below it:
// the policeman template keeps its figure on a child), rewinds and plays the
// trigger's scene, and when that ends sets "Walk" on and plays the route
// again.
//
//     if (!catcher.current) { /* no scene plays: the policeman steers himself */ }
//     catcher.Stop();   // he turned angry: the scene pauses and the sequence ends now
//
// A scene that outlives the catcher (its scene unloaded by a restart) ends
// without touching the catcher, the route or the animator.
#pragma once

#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween_path.h"
#include "thief/cop_trigger.h"

namespace Thief
{

class CopTriggerCatcher : public ks::Component
{
public:
    static constexpr const char* WALK_PARAMETER = "Walk";

    // Scene-set: the policeman's patrol route (the same as his own path).
    ks::Ref<ks::TweenPath> rootPath;
    // The trigger whose scene plays; null while none does. The policeman
    // leaves his body to the scene while it is set.
    ks::Ref<CopTrigger> current;

    // Cuts the playing scene short: pauses it and ends the sequence inside
    // this call (route playing, "Walk" on, current cleared). Nothing
    // happens when no scene plays.
    void Stop();

protected:
    void OnTriggerEnter(ks::Collider& other) override;

private:
    friend void Describe(ks::Fields<CopTriggerCatcher>& f);

    ks::Task<> PlayScene(ks::Ref<CopTrigger> trigger,
                         std::shared_ptr<ks::CancellationSource> source);
    void SetWalk(bool walk);

    // Shared with the sequence it cancels, so that a second trigger taking
    // the slot leaves the first sequence's source alive (it then simply can
    // no longer be cancelled) and Stop can cancel without the source dying
    // under it.
    std::shared_ptr<ks::CancellationSource> tokenSource;
};

void Describe(ks::Fields<CopTriggerCatcher>& f);

}  // namespace Thief
