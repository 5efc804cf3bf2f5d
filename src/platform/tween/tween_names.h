// The names tween settings have in scene files ("OutQuad", "Yoyo", "Local"),
// so that components with such fields read them by name.
#pragma once

#include <array>

#include "platform/engine/json_value.h"
#include "platform/tween/ease.h"
#include "platform/tween/path_driver.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

namespace ks
{

// The parameter has no name because its value is never read: its type alone selects the overload,
// which lets these tables share one function name.
constexpr auto EnumNames(Ease)
{
    // The array takes its length from the entries, so a new ease needs just its own entry here;
    // one left out has no name in this table.
    return std::array{
        EnumName<Ease>{"Linear", Ease::Linear},
        EnumName<Ease>{"InQuad", Ease::InQuad},
        EnumName<Ease>{"OutQuad", Ease::OutQuad},
        EnumName<Ease>{"InOutQuad", Ease::InOutQuad},
        EnumName<Ease>{"InCubic", Ease::InCubic},
        EnumName<Ease>{"OutCubic", Ease::OutCubic},
        EnumName<Ease>{"InOutCubic", Ease::InOutCubic},
        EnumName<Ease>{"InSine", Ease::InSine},
        EnumName<Ease>{"OutSine", Ease::OutSine},
        EnumName<Ease>{"InOutSine", Ease::InOutSine},
    };
}

constexpr auto EnumNames(LoopType)
{
    // The quoted text is the file spelling, independent of the enumerator beside it.
    return std::array{EnumName<LoopType>{"Restart", LoopType::Restart},
                      EnumName<LoopType>{"Yoyo", LoopType::Yoyo}};
}

constexpr auto EnumNames(PathSpace)
{
    return std::array{EnumName<PathSpace>{"World", PathSpace::World},
                      EnumName<PathSpace>{"Local", PathSpace::Local}};
}

constexpr auto EnumNames(PathType)
{
    // "Linear" is also an Ease name; the two don't clash, since each enum type has its own table.
    return std::array{EnumName<PathType>{"Linear", PathType::Linear},
                      EnumName<PathType>{"CatmullRom", PathType::CatmullRom}};
}

}  // namespace ks
