/*
 * Supplies the components that scene-data tests name in their files. The Describe functions tie
 * field and operation names to members, and the constants at the end register the types under
 * their names.
 */
#include "platform/engine/scene_test_components.h"

namespace ks::testing
{

std::vector<std::string>& Journal()
{
    // Created on first use and shared by the whole process, so entries stay until someone clears
    // them.
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake()
{
    // What a component may rely on when it wakes: every field set, every
    // reference of its file resolved.
    Journal().push_back(GetObject().Name() + ".Awake count=" + std::to_string(count) +
                        " partner=" + (partner ? partner->GetObject().Name() : "none"));
}

void Describe(Fields<Probe>& f)
{
    f.Field("count", &Probe::count, {.min = 0, .max = 100});
    f.Field("speed", &Probe::speed);
    f.Field("label", &Probe::label);
    f.Field("offset", &Probe::offset);
    f.Field("other", &Probe::other);
    f.Field("anchor", &Probe::anchor);
    f.Field("partner", &Probe::partner);
    f.Field("team", &Probe::team);
    f.Field("onPoke", &Probe::onPoke);
    f.Field("tuning", &Probe::tuning);
    f.Operation("Poke", &Probe::Poke);
    f.Operation("Say", &Probe::Say);
    f.Operation("Vanish", &Probe::Vanish);
}

void Describe(Fields<ProbeTuning>& f)
{
    f.Field("Gain", &ProbeTuning::Gain);
}

namespace
{
const AssetType<ProbeTuning> PROBE_TUNING_ASSET("ProbeTuning");
const ComponentType<Probe> PROBE_COMPONENT("Probe");
const ComponentType<Marker> MARKER_COMPONENT("Marker");
}  // namespace

}  // namespace ks::testing
