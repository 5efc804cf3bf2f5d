#include "platform/physics/bounding_tree.h"

#include <algorithm>
#include <cassert>
#include <glm/common.hpp>

namespace ks
{

void BoundingTree::Build(std::span<const Aabb> bounds)
{
    nodes.clear();
    order.clear();
    centres.clear();
    if (bounds.empty())
    {
        return;
    }
    for (std::uint32_t i = 0; i < bounds.size(); ++i)
    {
        order.push_back(i);
        centres.push_back(bounds[i].Centre());
    }
    // A tree of n leaves of up to LEAF_SIZE items has fewer than 2n nodes;
    // reserving them keeps node references stable while splitting.
    nodes.reserve(2 * bounds.size());
    nodes.push_back({});
    struct Range
    {
        std::uint32_t node;
        std::uint32_t begin;
        std::uint32_t end;
    };
    Range stack[STACK_SIZE];
    int top = 0;
    stack[top++] = {0, 0, static_cast<std::uint32_t>(bounds.size())};
    while (top > 0)
    {
        Range range = stack[--top];
        Aabb box = bounds[order[range.begin]];
        for (std::uint32_t i = range.begin + 1; i < range.end; ++i)
        {
            box = box.Merged(bounds[order[i]]);
        }
        nodes[range.node].bounds = box;
        std::uint32_t count = range.end - range.begin;
        if (count <= LEAF_SIZE)
        {
            nodes[range.node].first = range.begin;
            nodes[range.node].count = count;
            continue;
        }
        std::uint32_t middle = Split(range.begin, range.end);
        auto children = static_cast<std::uint32_t>(nodes.size());
        nodes[range.node].first = children;
        nodes[range.node].count = 0;
        nodes.push_back({});
        nodes.push_back({});
        // Median splits halve every range, so the depth stays near log2(n)
        // and far below the stack size for any scene that fits in memory.
        assert(top + 2 <= STACK_SIZE && "bounding tree too deep");
        stack[top++] = {children, range.begin, middle};
        stack[top++] = {children + 1, middle, range.end};
    }
}

std::uint32_t BoundingTree::Split(std::uint32_t begin, std::uint32_t end)
{
    // Split at the median along the widest spread of the item centres.
    glm::vec3 low = centres[order[begin]];
    glm::vec3 high = low;
    for (std::uint32_t i = begin + 1; i < end; ++i)
    {
        low = glm::min(low, centres[order[i]]);
        high = glm::max(high, centres[order[i]]);
    }
    glm::vec3 spread = high - low;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    std::uint32_t middle = begin + (end - begin) / 2;
    auto first = order.begin() + begin;
    std::nth_element(first, order.begin() + middle, order.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b)
                     {
                         if (centres[a][axis] != centres[b][axis])
                         {
                             return centres[a][axis] < centres[b][axis];
                         }
                         return a < b;
                     });
    return middle;
}

}  // namespace ks
