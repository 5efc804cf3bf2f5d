/*
 * Binds the light's colour, shadow, sky and fog settings to named fields with their limits, and
 * registers the component type as "Light".
 */
#include "platform/rendering/light.h"

#include "platform/engine/component_registry.h"

namespace ks
{

void Describe(Fields<Light>& f)
{
    // The strings are separate from the member names, so renaming a member leaves the field's name
    // as it was.
    f.Field("color", &Light::color)
        .Field("intensity", &Light::intensity, {.min = 0.0})
        .Field("ambientColor", &Light::ambientColor)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength, {.min = 0.0, .max = 1.0})
        .Field("shadowDistance", &Light::shadowDistance, {.min = 0.0})
        .Field("sky", &Light::sky)
        .Field("skyColor", &Light::skyColor)
        .Field("horizonColor", &Light::horizonColor)
        .Field("sunGlow", &Light::sunGlow, {.min = 0.0})
        .Field("fogColor", &Light::fogColor)
        .Field("fogStart", &Light::fogStart, {.min = 0.0})
        .Field("fogEnd", &Light::fogEnd, {.min = 0.0});
}

static const ComponentType<Light> LIGHT_COMPONENT("Light");

}  // namespace ks
