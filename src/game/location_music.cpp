/*
 * Registers LocationMusic under its type name and describes its one authored field.
 */
#include "game/location_music.h"

#include "platform/engine/component_registry.h"

void Describe(ks::Fields<LocationMusic>& f) { f.Field("Tune", &LocationMusic::Tune); }

namespace
{
const ks::ComponentType<LocationMusic> LOCATION_MUSIC_COMPONENT("LocationMusic");
}
