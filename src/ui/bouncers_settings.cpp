/*
 * Binds the tuning values of the show animation to field names and registers the asset type that
 * holds them; both durations are declared with a minimum of 0.
 */
#include "ui/bouncers_settings.h"

#include "platform/engine/resources.h"

namespace UI
{

void Describe(ks::Fields<BouncersSettings>& f)
{
    f.Field("ScaleTime", &BouncersSettings::ScaleTime, {.min = 0.0});
    f.Field("ScaleCurve", &BouncersSettings::ScaleCurve);
    f.Field("StartPositionOffset", &BouncersSettings::StartPositionOffset);
    f.Field("MoveTime", &BouncersSettings::MoveTime, {.min = 0.0});
    f.Field("MoveCurve", &BouncersSettings::MoveCurve);
}

namespace
{
const ks::AssetType<BouncersSettings> BOUNCERS_SETTINGS_ASSET("BouncersSettings");
}

}  // namespace UI
