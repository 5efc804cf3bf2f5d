// PlayerController: steers the thief it controls from the on-screen
// joystick. Each frame the stick's direction is turned by the camera's full
// rotation, its vertical part dropped, and handed to Current.Move; so
// pushing up walks away from the camera whatever its pitch.
//
//     controller.SetCurrent(&thief);   // the stage root switches control on
//     controller.Init();               // experience bar from the saved progress
//     controller.SetCurrent(nullptr);  // and off (arrest, ride-out)
//
// The stick read is the controller's own `joystick` when the scene sets one,
// otherwise the game root's.
#pragma once

#include "actors/thief_player.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/input/joystick.h"

class GameRoot;

class PlayerController : public ks::Component
{
public:
    // The camera whose rotation says which way the stick pushes (scene-set).
    ks::Ref<ks::Transform> camera;
    // The on-screen stick read every frame instead of the game root's; with
    // neither, the stick reads as at rest.
    ks::Ref<ks::Joystick> joystick;

    // The thief being controlled; none means no control.
    ThiefPlayer* Current() const { return current.Get(); }
    void SetCurrent(ThiefPlayer* value) { current = value; }

    // Shows the saved character level and experience on the scene's
    // experience bar (level L needs L x 10).
    void Init();

protected:
    void Update() override;

private:
    friend void Describe(ks::Fields<PlayerController>& f);

    ks::Joystick* Stick();

    ks::Ref<ThiefPlayer> current;
    ks::Ref<GameRoot> gameRoot;  // read when the scene gives no joystick
};

void Describe(ks::Fields<PlayerController>& f);
