#include "platform/physics/bounding_tree.h"

#include <algorithm>
#include <cassert>
#include <glm/common.hpp>
#include <limits>

namespace ks
{

namespace
{
float HalfArea(const Aabb& box)
{
    glm::vec3 e = box.max - box.min;
    return e.x * e.y + e.y * e.z + e.z * e.x;
}
}  // namespace

void BoundingTree::Build(std::span<const Aabb> bounds)
{
    nodes.clear();
    wide.clear();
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
        std::uint32_t middle = Split(range.begin, range.end, bounds);
        auto children = static_cast<std::uint32_t>(nodes.size());
        nodes[range.node].first = children;
        nodes[range.node].count = 0;
        nodes.push_back({});
        nodes.push_back({});
        // The traversal stacks hold STACK_SIZE entries; a split every item
        // of which falls on one side cannot happen (both sides are counted
        // non-empty), but a chain of lopsided splits could grow deep, so
        // past half the stack the ranges are halved instead.
        if (top + 2 > STACK_SIZE / 2)
        {
            middle = range.begin + count / 2;
        }
        assert(top + 2 <= STACK_SIZE && "bounding tree too deep");
        stack[top++] = {children, range.begin, middle};
        stack[top++] = {children + 1, middle, range.end};
    }
    // Every wide node but the root takes at least two binary nodes' worth of
    // children, so fewer wide nodes than binary ones are needed.
    wide.reserve(nodes.size());
    Collapse(0, bounds, 0);
    builtSurface = 0.0f;
    for (const Node& node : nodes)
    {
        builtSurface += HalfArea(node.bounds);
    }
}

bool BoundingTree::Refit(std::span<const Aabb> bounds)
{
    assert(bounds.size() == order.size() && "a refit keeps the items");
    if (nodes.empty())
    {
        return true;
    }
    // Children always come after their parent, so walking the nodes
    // backwards meets every child's new box before its parent's.
    refitted.resize(nodes.size());
    float surface = 0.0f;
    for (std::size_t i = nodes.size(); i-- > 0;)
    {
        const Node& node = nodes[i];
        Aabb box;
        if (node.count > 0)
        {
            box = bounds[order[node.first]];
            for (std::uint32_t k = 1; k < node.count; ++k)
            {
                box = box.Merged(bounds[order[node.first + k]]);
            }
        }
        else
        {
            box = refitted[node.first].Merged(refitted[node.first + 1]);
        }
        refitted[i] = box;
        surface += HalfArea(box);
    }
    if (surface > 2.0f * builtSurface)
    {
        return false;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        nodes[i].bounds = refitted[i];
    }
    wide.clear();
    Collapse(0, bounds, 0);
    return true;
}

std::uint32_t BoundingTree::Collapse(std::uint32_t binary, std::span<const Aabb> bounds, int depth)
{
    // Gathers up to WIDTH children for the wide node of a binary subtree by
    // opening the binary nodes below it, the largest first (a ray is likelier
    // to meet it, and so to save the extra level), until WIDTH are taken.
    struct Entry
    {
        std::uint32_t id;  // a binary node, or an item with the ITEM bit
        float area;
    };
    Entry entries[WIDTH];
    int count = 0;
    auto add = [&](std::uint32_t id)
    {
        float area = (id & ITEM) != 0 ? 0.0f : HalfArea(nodes[id].bounds);
        entries[count++] = {id, area};
    };
    auto open = [&](std::uint32_t id)
    {
        const Node& node = nodes[id];
        if (node.count > 0)
        {
            for (std::uint32_t i = 0; i < node.count; ++i)
            {
                add(order[node.first + i] | ITEM);
            }
        }
        else
        {
            add(node.first);
            add(node.first + 1);
        }
    };
    open(binary);
    while (true)
    {
        int widest = -1;
        for (int i = 0; i < count; ++i)
        {
            if ((entries[i].id & ITEM) != 0)
            {
                continue;
            }
            const Node& node = nodes[entries[i].id];
            int grows = node.count > 0 ? static_cast<int>(node.count) - 1 : 1;
            if (count + grows <= WIDTH && (widest < 0 || entries[i].area > entries[widest].area))
            {
                widest = i;
            }
        }
        if (widest < 0)
        {
            break;
        }
        std::uint32_t id = entries[widest].id;
        entries[widest] = entries[--count];
        open(id);
    }

    assert(depth < STACK_SIZE && "bounding tree too deep");
    auto index = static_cast<std::uint32_t>(wide.size());
    wide.push_back({});
    float inf = std::numeric_limits<float>::infinity();
    for (int k = 0; k < WIDTH; ++k)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            wide[index].bounds[axis][k] = inf;
            wide[index].bounds[axis + 3][k] = -inf;
        }
        wide[index].child[k] = 0;
    }
    for (int k = 0; k < count; ++k)
    {
        std::uint32_t id = entries[k].id;
        const Aabb& box = (id & ITEM) != 0 ? bounds[id & ~ITEM] : nodes[id].bounds;
        bool item = (id & ITEM) != 0;
        std::uint32_t child = item ? id & ~ITEM : Collapse(id, bounds, depth + 1);
        for (int axis = 0; axis < 3; ++axis)
        {
            wide[index].bounds[axis][k] = box.min[axis];
            wide[index].bounds[axis + 3][k] = box.max[axis];
        }
        wide[index].child[static_cast<std::size_t>(k)] = child;
        wide[index].items |= item ? 1u << k : 0u;
    }
    return index;
}

std::uint32_t BoundingTree::Split(std::uint32_t begin, std::uint32_t end,
                                  std::span<const Aabb> bounds)
{
    // The surface-area heuristic over a few bins of the item centres: a ray
    // meets a box about in proportion to its surface, so the split that keeps
    // the sum of (area x items) of its halves smallest costs rays least.
    // Streets are long and thin, which a plain median split serves badly.
    constexpr int BINS = 12;
    glm::vec3 low = centres[order[begin]];
    glm::vec3 high = low;
    for (std::uint32_t i = begin + 1; i < end; ++i)
    {
        low = glm::min(low, centres[order[i]]);
        high = glm::max(high, centres[order[i]]);
    }
    float bestCost = std::numeric_limits<float>::infinity();
    int bestAxis = -1;
    int bestBin = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        float extent = high[axis] - low[axis];
        if (!(extent > 0.0f))
        {
            continue;
        }
        Aabb binBounds[BINS];
        std::uint32_t binCounts[BINS] = {};
        float scale = static_cast<float>(BINS) / extent;
        for (std::uint32_t i = begin; i < end; ++i)
        {
            std::uint32_t item = order[i];
            int bin =
                std::min(BINS - 1, static_cast<int>((centres[item][axis] - low[axis]) * scale));
            binBounds[bin] =
                binCounts[bin] == 0 ? bounds[item] : binBounds[bin].Merged(bounds[item]);
            ++binCounts[bin];
        }
        // Costs of splitting after bin k, from running bounds on both sides.
        float leftArea[BINS];
        std::uint32_t leftCount[BINS];
        Aabb running;
        std::uint32_t counted = 0;
        for (int k = 0; k < BINS; ++k)
        {
            if (binCounts[k] > 0)
            {
                running = counted == 0 ? binBounds[k] : running.Merged(binBounds[k]);
                counted += binCounts[k];
            }
            leftArea[k] = counted > 0 ? HalfArea(running) : 0.0f;
            leftCount[k] = counted;
        }
        counted = 0;
        for (int k = BINS - 1; k > 0; --k)
        {
            if (binCounts[k] > 0)
            {
                running = counted == 0 ? binBounds[k] : running.Merged(binBounds[k]);
                counted += binCounts[k];
            }
            std::uint32_t left = leftCount[k - 1];
            if (left == 0 || counted == 0)
            {
                continue;
            }
            float cost = leftArea[k - 1] * static_cast<float>(left) +
                         HalfArea(running) * static_cast<float>(counted);
            if (cost < bestCost)
            {
                bestCost = cost;
                bestAxis = axis;
                bestBin = k;
            }
        }
    }
    std::uint32_t middle = begin + (end - begin) / 2;
    if (bestAxis < 0)
    {
        // Every centre in one spot: any halving will do.
        return middle;
    }
    float scale = static_cast<float>(BINS) / (high[bestAxis] - low[bestAxis]);
    // std::partition works in place; the stable kind takes a buffer each call.
    auto split = std::partition(
        order.begin() + static_cast<std::ptrdiff_t>(begin),
        order.begin() + static_cast<std::ptrdiff_t>(end),
        [&](std::uint32_t item)
        {
            return std::min(BINS - 1, static_cast<int>((centres[item][bestAxis] - low[bestAxis]) *
                                                       scale)) < bestBin;
        });
    return static_cast<std::uint32_t>(split - order.begin());
}

}  // namespace ks
