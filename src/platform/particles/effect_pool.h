// SpawnEffect: an effect template made where the game needs it, like
// Instantiate(template), but reused: an effect that plays on creation and
// would destroy itself when done (ParticleEffect::destroyWhenDone) is put
// away inactive instead, and the next spawn of the same template plays it
// again from the start. A pickup or a hit that shows an effect then
// allocates nothing once a few of its effects have been made.
//
//     if (ks::SceneObject* sparkle = ks::SpawnEffect(collectVFX))
//     {
//         sparkle->GetTransform().SetPosition(coin.Position() + sparkle->GetTransform().LocalPosition());
//     }
//
// A spawned effect is the template's as made: its local pose, its effect
// started afresh (the same seed, so the same particles). Only an object whose
// one component is a ParticleEffect that plays on awake and is destroyed when
// done, with no children, is reused (its whole state is then the effect's,
// which playing starts again); any other template is instantiated every time.
// A put-away effect lives in the scene it was made in and is reused only
// while that scene is the active one and only if it was not turned or scaled
// (moving it is what spawners do); otherwise it is destroyed when met, as it
// would have been when done.
#pragma once

#include "platform/engine/scene_object.h"
#include "platform/engine/template.h"

namespace ks
{

// Null when the template does not load (Instantiate says why).
SceneObject* SpawnEffect(const Template& effect);

// Makes effects of a reusable template ahead and puts them away, in the
// active scene, until count are waiting there: the spawns that follow take
// them, the first made first, as they would have taken effects made on
// demand. A template that cannot be reused is not made. For a stage's start,
// so that its first spawns build nothing.
void PrepareEffects(const Template& effect, int count);

}  // namespace ks
