/*
 * Fills a text label with the current level's number through a format string, and leaves it
 * untouched while that number is 0 or less.
 */
#include "ui/level_number.h"

#include "game/level_builder.h"
#include "platform/engine/component_registry.h"
#include "platform/interface/text_format.h"

namespace UI
{

void LevelNumber::Refresh()
{
    if (label && LevelBuilder::CurrentLevel() > 0)
    {
        // With the default format, level 3 reads "HEIST 3".
        label->text = ks::Format(format, LevelBuilder::CurrentLevel());
    }
}

void Describe(ks::Fields<LevelNumber>& f)
{
    f.Field("label", &LevelNumber::label);
    f.Field("format", &LevelNumber::format);
}

namespace
{
const ks::ComponentType<LevelNumber> LEVEL_NUMBER_COMPONENT("LevelNumber");
}

}  // namespace UI
