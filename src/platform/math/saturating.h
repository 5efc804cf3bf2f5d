// Integer arithmetic that stops at the ends of the type instead of wrapping:
// stored counters (level, coins, experience) come from a file and may be as
// large as the type allows, and one more win must not turn them negative.
//
//     data.SetCoins(ks::SaturatingAdd(data.Coins(), count));
#pragma once

#include <cstdint>
#include <limits>

namespace ks
{

constexpr std::int32_t SaturateToInt32(std::int64_t value)
{
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < least ? least : (value > most ? most : value));
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return SaturateToInt32(std::int64_t{a} + std::int64_t{b});
}

constexpr std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b)
{
    return SaturateToInt32(std::int64_t{a} - std::int64_t{b});
}

constexpr std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b)
{
    return SaturateToInt32(std::int64_t{a} * std::int64_t{b});
}

}  // namespace ks
