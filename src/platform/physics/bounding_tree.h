// A flat bounding-volume tree over a set of boxes: the broad phase that keeps
// ray casts and overlap queries from testing every collider.
//
// Built in one go from the items' bounds (item i has bounds[i]) and rebuilt
// whenever the set changes; building reuses its storage, so a rebuild in
// steady state allocates nothing. Traversal is on a fixed stack.
//
//     tree.Build(bounds);
//     tree.Query(region, [&](std::uint32_t item) { ... });
//     tree.Raycast(ray, [&](std::uint32_t item, float& maxDistance) { ... });
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "platform/physics/ray_tests.h"
#include "platform/physics/shapes.h"

namespace ks
{

// Four floats handled as one (SSE on x86, NEON on ARM), through the vector
// extension GCC and Clang share.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

inline Lanes LoadLanes(const float* four)
{
    Lanes lanes;
    std::memcpy(&lanes, four, sizeof lanes);
    return lanes;
}

inline Lanes LaneMin(Lanes a, Lanes b)
{
    return a < b ? a : b;
}

inline Lanes LaneMax(Lanes a, Lanes b)
{
    return a > b ? a : b;
}

class BoundingTree
{
public:
    void Build(std::span<const Aabb> bounds);
    bool Empty() const { return nodes.empty(); }

    // Calls visit(item) for every item whose bounds overlap region.
    template <class Visit>
    void Query(const Aabb& region, Visit&& visit) const;

    // Calls visit(item, maxDistance) for every item whose bounds the ray may
    // meet within maxDistance, nearer subtrees first. The visitor may lower
    // maxDistance (to the closest hit so far) to cull what lies beyond it;
    // subtrees entered exactly at maxDistance are still visited, so ties at
    // equal distance are all seen.
    template <class Visit>
    void Raycast(const Ray& ray, Visit&& visit) const;

private:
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
    // slab tests covers all four. A child is a node, or an item when it has
    // the ITEM bit; unused children have empty bounds (min above max), which
    // every slab test refuses.
    struct alignas(16) WideNode
    {
        float bounds[6][4];
        std::uint32_t child[4];
    };

    static constexpr std::uint32_t LEAF_SIZE = 2;
    static constexpr int STACK_SIZE = 64;
    static constexpr std::uint32_t ITEM = 0x80000000u;
    // Each wide node popped pushes at most four children, so a walk needs at
    // most three entries per level and four more.
    static constexpr int WIDE_STACK_SIZE = 3 * STACK_SIZE + 4;

    std::uint32_t Split(std::uint32_t begin, std::uint32_t end, std::span<const Aabb> bounds);
    std::uint32_t Collapse(std::uint32_t binary, std::span<const Aabb> bounds, int depth);

    std::vector<Node> nodes;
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

template <class Visit>
void BoundingTree::Raycast(const Ray& ray, Visit&& visit) const
{
    if (wide.empty())
    {
        return;
    }
    glm::vec3 inverse = SafeInverse(ray.direction);
    // On each axis the ray meets the plane of the lower bound first when it
    // runs up the axis and that of the upper bound when it runs down, so the
    // slabs need no min and max per box: the rows are chosen once per ray.
    int nearRow[3];
    int farRow[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        bool down = inverse[axis] < 0.0f;
        nearRow[axis] = down ? axis + 3 : axis;
        farRow[axis] = down ? axis : axis + 3;
    }
    const Lanes ox = Lanes{} + ray.origin.x;
    const Lanes oy = Lanes{} + ray.origin.y;
    const Lanes oz = Lanes{} + ray.origin.z;
    const Lanes ix = Lanes{} + inverse.x;
    const Lanes iy = Lanes{} + inverse.y;
    const Lanes iz = Lanes{} + inverse.z;
    float maxDistance = ray.maxDistance;

    struct Pending
    {
        std::uint32_t child;
        float entry;
    };
    Pending stack[WIDE_STACK_SIZE];
    int top = 0;
    stack[top++] = {0, 0.0f};
    while (top > 0)
    {
        Pending pending = stack[--top];
        if (pending.entry > maxDistance)
        {
            continue;
        }
        if ((pending.child & ITEM) != 0)
        {
            visit(pending.child & ~ITEM, maxDistance);
            continue;
        }
        const WideNode& node = wide[pending.child];
        // The four slab tests side by side, as one vector operation.
        Lanes x0 = (LoadLanes(node.bounds[nearRow[0]]) - ox) * ix;
        Lanes y0 = (LoadLanes(node.bounds[nearRow[1]]) - oy) * iy;
        Lanes z0 = (LoadLanes(node.bounds[nearRow[2]]) - oz) * iz;
        Lanes x1 = (LoadLanes(node.bounds[farRow[0]]) - ox) * ix;
        Lanes y1 = (LoadLanes(node.bounds[farRow[1]]) - oy) * iy;
        Lanes z1 = (LoadLanes(node.bounds[farRow[2]]) - oz) * iz;
        Lanes reach = Lanes{} + maxDistance;
        Lanes enter = LaneMax(LaneMax(x0, y0), LaneMax(z0, Lanes{}));
        Lanes exit = LaneMin(LaneMin(x1, y1), LaneMin(z1, reach));
        LaneMask met = enter <= exit;
        // Ordered nearest first by a sorting network (no branches for the
        // predictor to miss), children missed keyed past every child met,
        // then pushed farthest first so that the nearest is popped next.
        float big = std::numeric_limits<float>::max();
        float inf = std::numeric_limits<float>::infinity();
        float key[4];
        std::uint32_t child[4];
        for (int k = 0; k < 4; ++k)
        {
            key[k] = met[k] != 0 ? std::min(enter[k], big) : inf;
            child[k] = node.child[k];
        }
        auto sortPair = [&](int a, int b)
        {
            bool swap = key[b] < key[a];
            float low = swap ? key[b] : key[a];
            float high = swap ? key[a] : key[b];
            std::uint32_t first = swap ? child[b] : child[a];
            std::uint32_t second = swap ? child[a] : child[b];
            key[a] = low;
            key[b] = high;
            child[a] = first;
            child[b] = second;
        };
        sortPair(0, 1);
        sortPair(2, 3);
        sortPair(0, 2);
        sortPair(1, 3);
        sortPair(1, 2);
        for (int k = 3; k >= 0; --k)
        {
            stack[top] = {child[k], key[k]};
            top += key[k] <= big ? 1 : 0;
        }
    }
}

}  // namespace ks
