// RewardItem: the flying reward icon, the root component of the icon
// template. Its flight shows the icon (its activator), pins it over the world
// point where the reward was earned for a moment, then tweens it to the
// counter's icon.
//
//     co_await item->MoveTo(*destination, pickupPoint);   // arrived
//
// The template's root carries a RectTransform, this component and a
// ToWorldAttacher; `activator` is usually a Bouncer on the root with the
// picture as its body.
#pragma once

#include <glm/vec3.hpp>

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/rect_transform.h"
#include "ui/to_world_attacher.h"
#include "ui/ui_activator.h"

namespace RewardSystem
{

class RewardItem : public ks::Component
{
public:
    ks::Ref<UI::UIActivator> activator;            // the icon's show animation
    ks::Ref<UI::ToWorldAttacher> toWorldAttacher;  // pins the icon over a world point

    // How long the icon hovers over the pickup point, and how long it then
    // takes to reach the counter.
    static constexpr int HOLD_MILLISECONDS = 400;
    static constexpr float HOLD_SECONDS = 0.4f;
    static constexpr float FLIGHT_SECONDS = 0.3f;

    ks::RectTransform* RectTransform() const { return GetComponent<ks::RectTransform>(); }

    // Shows the icon, holds it over holdPosition, then flies it to where
    // destination is when the call is made; ends when it has arrived. Ends
    // with OperationCanceled if the icon is destroyed on the way.
    virtual ks::Task<> MoveTo(ks::RectTransform& destination, glm::vec3 holdPosition);

private:
    ks::Task<> SwitchAttach(glm::vec3 holdPosition);
};

void Describe(ks::Fields<RewardItem>& f);

}  // namespace RewardSystem
