// A flat bounding-volume tree over a set of boxes: the broad phase that keeps
// ray casts and overlap queries from testing every collider.
//
// Built in one go from the items' bounds (item i has bounds[i]) and rebuilt
// whenever the set changes; when only the items' bounds changed, Refit keeps
// the tree's shape and grows or shrinks its boxes instead. Building reuses
// its storage, so neither allocates in steady state. Traversal is on a fixed
// stack.
//
//     tree.Build(bounds);
//     tree.Query(region, [&](std::uint32_t item) { ... });
//     tree.Raycast(origin, inverseDirection, maxDistance,
//                  [&](std::uint32_t item, float& maxDistance) { ... });
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "platform/physics/lanes.h"
#include "platform/physics/ray_tests.h"
#include "platform/physics/shapes.h"

namespace ks
{

class BoundingTree
{
public:
    void Build(std::span<const Aabb> bounds);
    // The same items (as many as at the last Build) with new bounds: every
    // box is recomputed in place, the split choices are kept. False, with
    // nothing changed, when the items have spread so far that the boxes'
    // total surface has grown past twice what the last Build made: the
    // caller builds again then, since a worn shape costs every query.
    bool Refit(std::span<const Aabb> bounds);
    bool Empty() const { return nodes.empty(); }

    // Calls visit(item) for every item whose bounds overlap region.
    template <class Visit>
    void Query(const Aabb& region, Visit&& visit) const;

    // Calls visit(item, maxDistance) for every item whose bounds the ray may
    // meet within maxDistance, nearer subtrees first. The visitor may lower
    // maxDistance (to the closest hit so far) to cull what lies beyond it;
    // subtrees entered exactly at maxDistance are still visited, so ties at
    // equal distance are all seen. origin and inverse are lanes x, y, z (the
    // fourth is not read); inverse is SafeInverse of the unit direction, or
    // within a few roundings of it, since the items' bounds are grown beyond
    // their shapes by more than that.
    template <class Visit>
    void Raycast(Lanes origin, Lanes inverse, float maxDistance, Visit&& visit) const;

private:
    // Children of a wide node: one vector of lanes. Eight (two vectors) met
    // fewer nodes per ray but took as long on the street benchmark.
    static constexpr int WIDTH = 4;

    // An inner node's children are nodes first and first + 1; a leaf holds
    // items order[first] ... order[first + count - 1].
    struct Node
    {
        Aabb bounds;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    // The ray casts walk a second, four-wide tree collapsed from the binary
    // one: each node holds the bounds of its four children row by row (min
    // x, y, z, then max x, y, z; one column per child), so that one pass of
    // slab tests covers all four. A child is a node, or an item when its bit
    // in items is set; unused children have empty bounds (min above max),
    // which every slab test refuses.
    struct alignas(16) WideNode
    {
        float bounds[6][WIDTH];
        std::uint32_t child[WIDTH];
        unsigned items = 0;
    };

    static constexpr std::uint32_t LEAF_SIZE = 2;
    static constexpr int STACK_SIZE = 64;
    static constexpr std::uint32_t ITEM = 0x80000000u;
    // Each wide node pushes all but one of its children, so a walk needs at
    // most WIDTH - 1 entries per level.
    static constexpr int WIDE_STACK_SIZE = (WIDTH - 1) * STACK_SIZE + WIDTH;

    // The rows of a wide node a ray's slab tests read, by the signs of its
    // direction (bit k set: running down axis k).
    struct SlabRows
    {
        int nearX, nearY, nearZ, farX, farY, farZ;
    };
    static constexpr SlabRows SLAB_ROWS[8] = {
        {0, 1, 2, 3, 4, 5}, {3, 1, 2, 0, 4, 5}, {0, 4, 2, 3, 1, 5}, {3, 4, 2, 0, 1, 5},
        {0, 1, 5, 3, 4, 2}, {3, 1, 5, 0, 4, 2}, {0, 4, 5, 3, 1, 2}, {3, 4, 5, 0, 1, 2},
    };

    std::uint32_t Split(std::uint32_t begin, std::uint32_t end, std::span<const Aabb> bounds);
    std::uint32_t Collapse(std::uint32_t binary, std::span<const Aabb> bounds, int depth);

    std::vector<Node> nodes;
    std::vector<Aabb> refitted;  // the node boxes a refit computes
    float builtSurface = 0.0f;   // the node boxes' total surface at the last Build
    std::vector<WideNode> wide;
    std::vector<std::uint32_t> order;
    std::vector<glm::vec3> centres;
};

template <class Visit>
void BoundingTree::Query(const Aabb& region, Visit&& visit) const
{
    if (nodes.empty())
    {
        return;
    }
    std::uint32_t stack[STACK_SIZE];
    int top = 0;
    stack[top++] = 0;
    while (top > 0)
    {
        const Node& node = nodes[stack[--top]];
        if (!node.bounds.Overlaps(region))
        {
            continue;
        }
        if (node.count > 0)
        {
            for (std::uint32_t i = 0; i < node.count; ++i)
            {
                visit(order[node.first + i]);
            }
            continue;
        }
        stack[top++] = node.first;
        stack[top++] = node.first + 1;
    }
}

// Always inlined into its caller: as a call, the walk and its visitor would
// pass the ray and the best hit so far through memory, which cost the single
// ray cast about a tenth of its time.
template <class Visit>
[[gnu::always_inline]] inline void BoundingTree::Raycast(Lanes origin, Lanes inverse,
                                                         float maxDistance, Visit&& visit) const
{
    if (wide.empty())
    {
        return;
    }
    // On each axis the ray meets the plane of the lower bound first when it
    // runs up the axis and that of the upper bound when it runs down, so the
    // slabs need no min and max per box: the rows are chosen once per ray.
    const SlabRows& rows = SLAB_ROWS[MaskOf(inverse < Lanes{}) & 7u];
    const Lanes ox = Broadcast(origin[0]);
    const Lanes oy = Broadcast(origin[1]);
    const Lanes oz = Broadcast(origin[2]);
    const Lanes ix = Broadcast(inverse[0]);
    const Lanes iy = Broadcast(inverse[1]);
    const Lanes iz = Broadcast(inverse[2]);

    struct Pending
    {
        std::uint32_t node;
        float entry;
    };
    Pending stack[WIDE_STACK_SIZE];
    int top = 0;
    std::uint32_t current = 0;
    while (true)
    {
        const WideNode& node = wide[current];
        // The slab tests of the four children side by side.
        Lanes x0 = (LoadLanes(node.bounds[rows.nearX]) - ox) * ix;
        Lanes y0 = (LoadLanes(node.bounds[rows.nearY]) - oy) * iy;
        Lanes z0 = (LoadLanes(node.bounds[rows.nearZ]) - oz) * iz;
        Lanes x1 = (LoadLanes(node.bounds[rows.farX]) - ox) * ix;
        Lanes y1 = (LoadLanes(node.bounds[rows.farY]) - oy) * iy;
        Lanes z1 = (LoadLanes(node.bounds[rows.farZ]) - oz) * iz;
        Lanes enter = LaneMax(LaneMax(x0, y0), LaneMax(z0, Lanes{}));
        Lanes exit = LaneMin(LaneMin(x1, y1), LaneMin(z1, Broadcast(maxDistance)));
        unsigned met = MaskOf(enter <= exit);
        // Items met are tested at once: each hit lowers maxDistance and so
        // cuts the subtrees that lie behind it.
        for (unsigned items = met & node.items; items != 0; items &= items - 1)
        {
            visit(node.child[std::countr_zero(items)], maxDistance);
        }
        unsigned inner = met & ~node.items;
        if (inner != 0)
        {
            // Subtrees nearest first: the nearest is entered at once, the
            // others pushed farthest first, so that the next nearest is
            // popped next. Most nodes a short ray meets have one child met.
            float entries[WIDTH];
            std::memcpy(entries, &enter, sizeof entries);
            int first = std::countr_zero(inner);
            inner &= inner - 1;
            if (inner == 0)
            {
                if (entries[first] <= maxDistance)
                {
                    current = node.child[first];
                    continue;
                }
            }
            else
            {
                Pending found[WIDTH];
                int count = 0;
                found[count++] = {node.child[first], entries[first]};
                for (; inner != 0; inner &= inner - 1)
                {
                    int k = std::countr_zero(inner);
                    Pending next{node.child[k], entries[k]};
                    int at = count++;
                    while (at > 0 && found[at - 1].entry < next.entry)
                    {
                        found[at] = found[at - 1];
                        --at;
                    }
                    found[at] = next;
                }
                // found runs farthest to nearest.
                for (int k = 0; k < count - 1; ++k)
                {
                    stack[top++] = found[k];
                }
                if (found[count - 1].entry <= maxDistance)
                {
                    current = found[count - 1].node;
                    continue;
                }
            }
        }
        do
        {
            if (top == 0)
            {
                return;
            }
            --top;
        } while (stack[top].entry > maxDistance);
        current = stack[top].node;
    }
}

}  // namespace ks
