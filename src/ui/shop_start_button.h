// ShopStartButton: shows the shop's button at the thief stage's start only:
// while the game root is in its Thief state and the start hint (the "drag to
// move" text) is still up. The first push of the joystick takes both away.
// It sits on an object that stays active with the in-game interface; the
// button is another object, usually its child.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace UI
{

class ShopStartButton : public ks::Component
{
public:
    ks::Ref<ks::SceneObject> button;
    ks::Ref<ks::SceneObject> startHint;

private:
    void Update() override;
};

void Describe(ks::Fields<ShopStartButton>& f);

}  // namespace UI
