/*
 * Describes the group's opacity, with a range of 0 to 1, and its raycast switch under their field
 * names.
 */
#include "platform/interface/canvas_group.h"

#include "platform/engine/component_registry.h"

namespace ks
{

void Describe(Fields<CanvasGroup>& f)
{
    f.Field("alpha", &CanvasGroup::alpha, {.min = 0.0, .max = 1.0})
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

static const ComponentType<CanvasGroup> CANVAS_GROUP_COMPONENT("CanvasGroup");

}  // namespace ks
