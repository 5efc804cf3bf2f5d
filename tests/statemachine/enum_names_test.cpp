#include "statemachine/enum_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "recording.h"

// Enumerations shaped like the game's: per-controller enums nested in their
// controller, stage-named ones in a game namespace, small underlying types,
// explicit values with gaps.
namespace Thief
{
struct ThiefGame
{
    enum class States
    {
        Default,
        Game,
        Stealing,
        NearHighLevelBicycle,
        AnyState,
    };
};
enum class GameTriggers : std::uint8_t
{
    Init,
    Steal,
    Arrest,
};
}  // namespace Thief

namespace Runner
{
enum class RunStates : std::int16_t
{
    Negative = -4,
    FreeMove = 0,
    Accelerate = 3,
    Trapped = 10,
    Last = 127,
    Beyond = 128,
};
enum Plain : int
{
    PlainFirst,
    PlainSecond,
};

enum class Renamed
{
    Alpha,
    Beta,
};
// An enumeration may name its values itself; its names win over the
// compiler's spelling.
inline std::string_view EnumValueName(Renamed value)
{
    return value == Renamed::Alpha ? "first letter" : "second letter";
}
}  // namespace Runner

namespace Morvane::StateMachine
{
namespace
{

TEST(EnumName, PrintsTheGameEnumerationsByName)
{
    EXPECT_EQ(EnumName(Thief::ThiefGame::States::Default), "Default");
    EXPECT_EQ(EnumName(Thief::ThiefGame::States::NearHighLevelBicycle), "NearHighLevelBicycle");
    EXPECT_EQ(EnumName(Thief::GameTriggers::Arrest), "Arrest");
    EXPECT_EQ(EnumName(Runner::RunStates::FreeMove), "FreeMove");
    EXPECT_EQ(EnumName(Runner::RunStates::Accelerate), "Accelerate");
    EXPECT_EQ(EnumName(Runner::RunStates::Trapped), "Trapped");
    EXPECT_EQ(EnumName(Runner::PlainSecond), "PlainSecond");
    EXPECT_EQ(EnumName(Fixtures::Triggers::ExitRequest), "ExitRequest");
}

TEST(EnumName, ValuesWithoutANameInTheLookedUpRangePrintAsNumbers)
{
    EXPECT_EQ(EnumName(static_cast<Runner::RunStates>(1)), "1");
    EXPECT_EQ(EnumName(static_cast<Thief::GameTriggers>(200)), "200");
    // The edges of the looked-up range 0..ENUM_NAME_MAX.
    EXPECT_EQ(EnumName(Runner::RunStates::Last), "Last");
    EXPECT_EQ(EnumName(Runner::RunStates::Beyond), "128");
    EXPECT_EQ(EnumName(Runner::RunStates::Negative), "-4");
}

TEST(EnumName, AnOwnOverloadBesideTheEnumerationWins)
{
    EXPECT_EQ(EnumName(Runner::Renamed::Alpha), "first letter");
    EXPECT_EQ(EnumName(Runner::Renamed::Beta), "second letter");
}

}  // namespace
}  // namespace Morvane::StateMachine
