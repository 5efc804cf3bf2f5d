// Bouncer: the activator of pop-in elements. Its show slides the element in
// from its rest position + StartPositionOffset while its scale swells toward
// double size and settles, both along the curves of its BouncersSettings
// asset; it has no hide animation of its own, so a deactivation simply turns
// the element off.
//
//     "components": [{ "type": "Bouncer", "settings": "BouncersSettings.asset" }]
//
// The rest position (and the scale the swell starts from) is captured at the
// first show and kept, so that an interrupted show does not shift where the
// next one settles. The element animated is `body` when set, else the
// bouncer's own RectTransform; it is chosen when the component awakes.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/resources.h"
#include "platform/interface/rect_transform.h"
#include "platform/tween/sequence.h"
#include "ui/bouncers_settings.h"
#include "ui/ui_activator.h"

namespace UI::UIActivators
{

class Bouncer : public UIActivator
{
public:
    // The element to animate; the bouncer's own rectangle when unset.
    ks::Ref<ks::RectTransform> body;
    ks::AssetRef<BouncersSettings> settings;

protected:
    void Awake() override;
    ks::Task<> ShowAnimation() override;
    void ImmediateStopShowAnimation(bool complete) override;

private:
    // Where the swell heads for, as a multiple of the rest scale.
    static constexpr float SWELL_SCALE = 2.0f;

    ks::Sequence sequence;
    std::optional<glm::vec2> defaultAnchorPosition;
    std::optional<glm::vec3> defaultScale;
    ks::Ref<ks::RectTransform> rectTransform;
};

void Describe(ks::Fields<Bouncer>& f);

}  // namespace UI::UIActivators
