// PlayerFollower: the camera rig. Every frame it stands on the followed
// transform's position, optionally copying its rotation; with SyncPositionX
// set its x glides toward that value at 20 units per second instead of
// following (the runner stage centres the camera on the track this way).
//
//     follower.CurrentPlayer = thief.GetTransform();
//     follower.SetSyncPositionX(0.0f);
//     follower.CurrentPlayer = nullptr;   // stands still
#pragma once

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

class PlayerFollower : public ks::Component
{
public:
    static constexpr float SYNC_X_SPEED = 20.0f;  // units per second

    bool syncRotation = false;             // copy the followed rotation (scene-set)
    ks::Ref<ks::Transform> CurrentPlayer;  // none: stand still

    std::optional<float> SyncPositionX() const { return syncPositionX; }
    void SetSyncPositionX(std::optional<float> value) { syncPositionX = value; }

protected:
    void Update() override;

private:
    friend void Describe(ks::Fields<PlayerFollower>& f);

    std::optional<float> syncPositionX;
};

void Describe(ks::Fields<PlayerFollower>& f);
