/*
 * Times the two stages and shows the seconds on a label in development runs. Awake switches the
 * object off in other runs. Update reads the game root's state each frame, adds the frame time to
 * the matching timer and rewrites the label.
 */
#include "game/debug_board.h"

#include "game/game_root.h"
#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/development_run.h"
#include "platform/interface/text_format.h"

void DebugBoard::Awake()
{
    if (!ks::IsDevelopmentRun())
    {
        GetObject().SetActive(false);
    }
}

void DebugBoard::Update()
{
    // The board sits beside the game root; a scene without one counts as
    // no stage running.
    const GameRoot* root = ks::FindFirstOfType<GameRoot>();
    const GameRoot::States state = root ? root->CurrentState() : GameRoot::States::Default;
    if (state == GameRoot::States::Runner)
    {
        runnerStage += ks::Time::DeltaTime();
    }
    else if (state == GameRoot::States::Thief)
    {
        thiefStage += ks::Time::DeltaTime();
    }
    // The timers have already advanced here, so they stay right without a label.
    if (!label)
    {
        return;
    }
    // The label's text is overwritten below, so its format is kept first. The sum is rounded on
    // its own: 12.34 and 3.24 show as 12.3, 3.2 and 15.6.
    if (defaultText.empty())
    {
        defaultText = label->text;
    }
    label->text = ks::Format(defaultText, ks::FormatNumber(thiefStage, "N1"),
                             ks::FormatNumber(runnerStage, "N1"),
                             ks::FormatNumber(thiefStage + runnerStage, "N1"));
}

void Describe(ks::Fields<DebugBoard>& f)
{
    f.Field("thiefStage", &DebugBoard::thiefStage);
    f.Field("runnerStage", &DebugBoard::runnerStage);
    f.Field("defaultText", &DebugBoard::defaultText);
    f.Field("label", &DebugBoard::label);
}

namespace
{
const ks::ComponentType<DebugBoard> DEBUG_BOARD_COMPONENT("DebugBoard");
}
