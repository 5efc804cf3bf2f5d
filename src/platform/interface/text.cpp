/*
 * Describes the label's text, alignment, colours and sizes under their field names, with a minimum
 * of zero for the font size and the outline width.
 */
#include "platform/interface/text.h"

#include "platform/engine/component_registry.h"

namespace ks
{

void Describe(Fields<Text>& f)
{
    f.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, {.min = 0.0})
        .Field("color", &Text::color)
        .Field("horizontal", &Text::horizontal)
        .Field("vertical", &Text::vertical)
        .Field("outlineWidth", &Text::outlineWidth, {.min = 0.0})
        .Field("outlineColor", &Text::outlineColor);
}

static const ComponentType<Text> TEXT_COMPONENT("Text");

}  // namespace ks
