/*
 * Fills, pins and shows a level notice when its state is entered and hides it on exit. OnEntered
 * serves label, attacher and activator in that order, skipping each that is unset, so text and
 * position are in place before activation begins.
 */
#include "thief/near_high_level_bicycle.h"

#include "game/game_settings.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/interface/text_format.h"

namespace Thief
{

void NearHighLevelBicycle::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    // The cast yields null both for null data and for another state's data, so one check covers
    // both.
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    if (!enter || !enter->Target)
    {
        // A wiring fault of the search-and-steal controller; reported, not
        // crashed on.
        ks::Debug::LogError("NearHighLevelBicycle entered without a bicycle");
        return;
    }
    if (label)
    {
        // After the first entry the label holds finished text such as "YOU NEED LEVEL 4"; with no
        // {0} left, formatting that again would keep showing 4.
        if (!defaultText)
        {
            defaultText = label->text;
        }
        label->text = ks::Format(*defaultText, enter->Target->Level());
    }
    if (attacher)
    {
        attacher->AttachedTransform = &enter->Target->GetTransform();
        attacher->Offset = GameSettings::Instance().StealingStateSettings.BarOffset;
    }
    if (activator)
    {
        activator->Activate().Forget();
    }
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> NearHighLevelBicycle::OnExited()
{
    if (activator)
    {
        activator->Deactivate().Forget();
    }
    return nullptr;
}

void Describe(ks::Fields<NearHighLevelBicycle>& f)
{
    f.Field("activator", &NearHighLevelBicycle::activator);
    f.Field("attacher", &NearHighLevelBicycle::attacher);
    f.Field("label", &NearHighLevelBicycle::label);
}

namespace
{
const ks::ComponentType<NearHighLevelBicycle> NEAR_HIGH_LEVEL_BICYCLE_COMPONENT(
    "NearHighLevelBicycle");
}

}  // namespace Thief
