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

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/ray_tests.h"
#include "platform/physics/shapes.h"

namespace ks
{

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

    static constexpr std::uint32_t LEAF_SIZE = 2;
    static constexpr int STACK_SIZE = 64;

    std::uint32_t Split(std::uint32_t begin, std::uint32_t end, std::span<const Aabb> bounds);

    std::vector<Node> nodes;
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
    if (nodes.empty())
    {
        return;
    }
    glm::vec3 inverse = SafeInverse(ray.direction);
    Ray culled = ray;
    float entry = 0.0f;
    if (!RayMeetsAabb(culled, inverse, nodes[0].bounds, entry))
    {
        return;
    }
    struct Pending
    {
        std::uint32_t node;
        float entry;
    };
    Pending stack[STACK_SIZE];
    int top = 0;
    stack[top++] = {0, entry};
    while (top > 0)
    {
        Pending pending = stack[--top];
        if (pending.entry > culled.maxDistance)
        {
            continue;
        }
        const Node& node = nodes[pending.node];
        if (node.count > 0)
        {
            for (std::uint32_t i = 0; i < node.count; ++i)
            {
                visit(order[node.first + i], culled.maxDistance);
            }
            continue;
        }
        float nearEntry = 0.0f;
        float farEntry = 0.0f;
        bool nearHit = RayMeetsAabb(culled, inverse, nodes[node.first].bounds, nearEntry);
        bool farHit = RayMeetsAabb(culled, inverse, nodes[node.first + 1].bounds, farEntry);
        std::uint32_t nearNode = node.first;
        std::uint32_t farNode = node.first + 1;
        if (nearHit && farHit && farEntry < nearEntry)
        {
            std::swap(nearNode, farNode);
            std::swap(nearEntry, farEntry);
        }
        else if (!nearHit)
        {
            nearNode = farNode;
            nearEntry = farEntry;
            nearHit = farHit;
            farHit = false;
        }
        // Pushed far first, so the near child is popped next.
        if (farHit)
        {
            stack[top++] = {farNode, farEntry};
        }
        if (nearHit)
        {
            stack[top++] = {nearNode, nearEntry};
        }
    }
}

}  // namespace ks
