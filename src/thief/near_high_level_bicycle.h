// NearHighLevelBicycle: the notice shown instead of the countdown while the
// thief stands by a bicycle above his character level. The search-and-steal
// controller runs it as the controller of its NearHighLevelBicycle state.
// The notice's text is authored in the scene with the placeholder {0} where
// the level goes, and is pinned where the stealing bar would be.
//
//     label text in the scene:  "YOU NEED LEVEL {0}"
//     near a level 4 bicycle:   "YOU NEED LEVEL 4"
//
// The authored text is taken from the label at the first entry and used as
// the format for every later entry, whatever bicycle it is.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/text.h"
#include "statemachine/state_controller.h"
#include "thief/bicycle.h"
#include "ui/to_world_attacher.h"
#include "ui/ui_activator.h"

namespace Thief
{

class NearHighLevelBicycle : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        ks::Ref<Bicycle> Target;  // the bicycle the thief stands by
    };

    // Writes the level into the notice, pins it over the Target and shows it.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Hides the notice. Answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // Scene-set: what shows and hides the notice, what pins it over the
    // bicycle, and its text label.
    ks::Ref<UI::UIActivator> activator;
    ks::Ref<UI::ToWorldAttacher> attacher;
    ks::Ref<ks::Text> label;

private:
    // The label's authored text, kept from the first entry.
    std::optional<std::string> defaultText;
};

void Describe(ks::Fields<NearHighLevelBicycle>& f);

}  // namespace Thief
