/*
 * Hands out dense numbers to component classes on first request, so per-type tables can be indexed
 * by them.
 */
#include "platform/engine/component_cast.h"

#include <typeindex>
#include <unordered_map>

namespace ks::component_types
{
namespace
{

std::unordered_map<std::type_index, std::uint32_t>& Numbers()
{
    static std::unordered_map<std::type_index, std::uint32_t> numbers;
    return numbers;
}

}  // namespace

std::uint32_t NumberOf(const std::type_info& type)
{
    auto& numbers = Numbers();
    // The size is read before insertion: the first class gets 0, the next 1; a known class keeps
    // its number.
    const auto [at, added] =
        numbers.try_emplace(std::type_index(type), static_cast<std::uint32_t>(numbers.size()));
    return at->second;
}

// One above the highest number given, hence a sufficient table size.
std::uint32_t Count()
{
    return static_cast<std::uint32_t>(Numbers().size());
}

}  // namespace ks::component_types
