// Joins the pieces of a message into one string, for the machines' log lines
// and failure texts.
//
//     JoinText({"CURRENT STATE ", EnumName(state)})
//
// The pieces are appended in order to one string sized once. (Writing
// "literal" + std::string instead makes GCC 12 report a false -Wrestrict
// overlap at -O3, which our warnings-as-errors release build would reject.)
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Morvane::StateMachine
{

std::string JoinText(std::initializer_list<std::string_view> pieces);

}  // namespace Morvane::StateMachine
