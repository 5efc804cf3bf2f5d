// LevelNumber: writes the number of the level being played into a text,
// through a format such as "HEIST {0}", so that the player always sees which
// level of the game he is on, worded apart from the character level of the
// experience bar ("LEVEL {0}"). The number is the one the level loader chose
// for this attempt, so a result screen shown after the win has advanced the
// stored level still names the level just played.
//
//     {"type": "LevelNumber", "fields": {"label": "Canvas/In Game/Heist", "format": "HEIST {0}"}}
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/text.h"

namespace UI
{

class LevelNumber : public ks::Component
{
public:
    ks::Ref<ks::Text> label;
    std::string format = "HEIST {0}";

    // Writes the text; the label is left alone before any level was chosen.
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
};

void Describe(ks::Fields<LevelNumber>& f);

}  // namespace UI
