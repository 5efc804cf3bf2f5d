/*
 * Builds a tween that moves a rectangle's anchored position through a getter and setter pair.
 */
#include "platform/tween/interface_tweens.h"

#include <memory>

#include "platform/engine/ref.h"
#include "platform/interface/rect_transform.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/value_driver.h"

namespace ks
{

Tween AnchorTo(RectTransform& rect, const glm::vec2& end, float duration)
{
    // Both callbacks hold a Ref because they outlive this call; once the rectangle is gone, reads
    // give zero and writes do nothing.
    Ref<RectTransform> ref(rect);
    auto driver = std::make_unique<ValueDriver<glm::vec2>>(
        [ref] { return ref ? ref->anchoredPosition : glm::vec2(0.0f); },
        [ref](const glm::vec2& position)
        {
            if (RectTransform* r = ref.Get())
            {
                r->anchoredPosition = position;
            }
        },
        end);
    return Tweens().Create(std::move(driver), duration, TargetOf(rect));
}

}  // namespace ks
