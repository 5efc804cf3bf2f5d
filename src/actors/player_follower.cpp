/*
 * Places its own object on the followed transform each frame, gliding x separately when a target x
 * is set.
 */
#include "actors/player_follower.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/math/scalar.h"

void PlayerFollower::Update()
{
    const ks::Transform* followed = CurrentPlayer.Get();
    if (followed == nullptr)
    {
        return;
    }
    ks::Transform& own = GetTransform();
    glm::vec3 position = followed->Position();
    if (syncPositionX)
    {
        // The glide starts from the rig's own x, not the followed one, so setting a target causes
        // no jump. A 0.05 s frame moves x by at most 1 unit.
        position.x =
            ks::MoveTowards(own.Position().x, *syncPositionX, SYNC_X_SPEED * ks::Time::DeltaTime());
    }
    own.SetPosition(position);
    if (syncRotation)
    {
        own.SetRotation(followed->Rotation());
    }
}

void Describe(ks::Fields<PlayerFollower>& f)
{
    f.Field("syncRotation", &PlayerFollower::syncRotation);
    f.Field("CurrentPlayer", &PlayerFollower::CurrentPlayer);
    f.Field("SyncPositionX", &PlayerFollower::syncPositionX);
}

namespace
{
const ks::ComponentType<PlayerFollower> PLAYER_FOLLOWER_COMPONENT("PlayerFollower");
}
