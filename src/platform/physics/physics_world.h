// The collision world: every collider's world shape with its layer and flags,
// and the queries the game asks of them (ray casts, ray fans, sphere
// overlaps), the trigger contacts found each step and the capsule sweep behind
// the character controller.
//
// It works on plain data, so it can be driven by the collider components of a
// scene or filled directly in tests and tools:
//
//     ks::PhysicsWorld world;
//     ks::ColliderId wall = world.Add({.shape = ks::MakeBox({}, {0, 1, 5}, {4, 2, 0.5f})});
//     ks::RaycastHit hit;
//     if (world.Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, {}, hit)) { ... hit.distance ... }
//
// Static colliders (scenery that never moves) and moving ones each sit in a
// bounding tree, rebuilt at the first query after a change of their set or of
// a shape; queries allocate nothing once the world's buffers have grown.
//
// Orders: among equally distant ray hits the collider added first wins;
// overlap results and trigger contacts are listed in the order the colliders
// were added to the world.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/bounding_tree.h"
#include "platform/physics/layers.h"
#include "platform/physics/shapes.h"

namespace ks
{

class Collider;

// A weak handle to a collider of a world: it reads as gone once the collider
// is removed, even when its slot has been reused since.
struct ColliderId
{
    static constexpr std::uint32_t NONE = 0xffffffffu;

    std::uint32_t index = NONE;
    std::uint32_t generation = 0;

    bool operator==(const ColliderId&) const = default;
};

struct ColliderDesc
{
    Shape shape;
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    bool isStatic = false;
    Collider* owner = nullptr;  // the component the shape belongs to, if any
};

struct QueryFilter
{
    LayerMask mask = ALL_LAYERS;
    bool hitTriggers = false;
};

struct RaycastHit
{
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    ColliderId id;
    Collider* collider = nullptr;  // the owner of the collider hit
};

// Where one ray of a fan stopped, for callers that need no more of the hit:
// point and distance are a hit's, as RaycastHit gives them, and are left
// untouched when hit is false.
struct RayEnd
{
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

// Directions of a fan made ready once for casting many times: each one
// normalised and inverted as a single cast does it, so that casts from them
// skip that work (a square root and four divisions a ray, most of a fan's
// fixed cost). A vision cone's sweep keeps one while its yaw holds.
//
//     ks::FanDirections rays;
//     rays.Assign(directions);                                   // when they change
//     world.RaycastFanEnds(origin, rays, {}, radius, filter, ends);      // every ray
//     world.RaycastFanEnds(origin, rays, picked, radius, filter, ends);  // rays picked[k]
class FanDirections
{
public:
    void Assign(std::span<const glm::vec3> directions);
    std::size_t Size() const { return count; }

    // Rays cast together share bounds and, seen from above, a wedge: runs
    // of this many.
    static constexpr std::size_t RUN = 16;

private:
    friend class PhysicsWorld;
    std::size_t count = 0;
    // Whole groups of four; valid holds -1 where a ray has a usable direction.
    std::vector<float> x, y, z, ix, iy, iz;
    std::vector<std::int32_t> valid;
    // Per run of RUN rays, the inward normals of its wedge's two sides.
    std::vector<std::array<float, 4>> wedges;
};

// A trigger contact; first was added to the world before second.
struct TriggerPair
{
    ColliderId first;
    ColliderId second;

    bool operator==(const TriggerPair&) const = default;
};

struct TriggerChanges
{
    std::vector<TriggerPair> exited;
    std::vector<TriggerPair> entered;
};

// Which sides of a moving capsule touched something (bit flags).
enum CollisionFlags : std::uint8_t
{
    COLLIDED_NONE = 0,
    COLLIDED_SIDES = 1,
    COLLIDED_ABOVE = 2,
    COLLIDED_BELOW = 4,
};

struct CapsuleMove
{
    glm::vec3 displacement{0.0f};  // how far the capsule actually moved
    std::uint8_t flags = COLLIDED_NONE;
};

class PhysicsWorld
{
public:
    // The sweep of MoveCapsule advances at most half the radius a step and
    // takes at most this many steps, so it cannot pass through anything for a
    // displacement up to MAX_SWEEP_STEPS / 2 radii.
    static constexpr int MAX_SWEEP_STEPS = 64;

    ColliderId Add(const ColliderDesc& desc);
    // Forgets the collider and its trigger contacts, without reporting them.
    void Remove(ColliderId id);
    bool Contains(ColliderId id) const;
    // Null once the collider is removed.
    const ColliderDesc* Find(ColliderId id) const;
    // The position of the collider in the order of addition.
    std::uint32_t Serial(ColliderId id) const;
    std::size_t Count() const { return live; }
    // A stamp of the last change to a collider on any of the mask's layers
    // (added, removed, moved or reshaped, enabled or disabled, made or
    // unmade a trigger, moved to or from a layer, made static or moving): a
    // query on the mask answers as before while the stamp holds. Stamps
    // are unique across worlds; 0 where no such collider was ever touched.
    std::uint64_t Changes(LayerMask mask) const;

    // Shapes that are not finite (a broken transform) are kept out of queries
    // until a finite shape is set.
    void SetShape(ColliderId id, const Shape& shape);
    void SetEnabled(ColliderId id, bool enabled);
    void SetTrigger(ColliderId id, bool isTrigger);
    void SetLayer(ColliderId id, int layer);
    void SetStatic(ColliderId id, bool isStatic);

    // The closest collider the ray enters within maxDistance (infinity for an
    // unlimited ray) among enabled colliders passing the filter. direction
    // need not be unit length; a zero or non-finite direction, a maxDistance
    // that is not above 0 or a non-finite origin hit nothing.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                 const QueryFilter& filter, RaycastHit& hit) const;
    // One cast per direction from one origin; results[i] is exactly what
    // Raycast gives for directions[i]. results must be as long as directions.
    void RaycastFan(glm::vec3 origin, std::span<const glm::vec3> directions, float maxDistance,
                    const QueryFilter& filter, std::span<std::optional<RaycastHit>> results) const;
    // The same casts with only where each ray stopped: ends[i] holds the
    // point and distance of results[i] of RaycastFan, without its normal and
    // collider (which are most of a fan's cost per hit). ends must be as long
    // as directions.
    void RaycastFanEnds(glm::vec3 origin, std::span<const glm::vec3> directions,
                        float maxDistance, const QueryFilter& filter,
                        std::span<RayEnd> ends) const;
    // The same from prepared directions: every one when picked is empty,
    // else directions picked[k] into ends[k] (indices past the end hit
    // nothing). The ends are those of the raw directions, bit for bit.
    void RaycastFanEnds(glm::vec3 origin, const FanDirections& directions,
                        std::span<const std::uint32_t> picked, float maxDistance,
                        const QueryFilter& filter, std::span<RayEnd> ends) const;
    // Every enabled collider passing the filter that the sphere touches,
    // in the order of addition. results is cleared first.
    void OverlapSphere(glm::vec3 centre, float radius, const QueryFilter& filter,
                       std::vector<ColliderId>& results) const;

    // Finds every overlapping pair of enabled colliders in which at least one
    // is a trigger and not both are static, and reports how the set changed
    // since the last call: pairs that stopped (or lost a collider to
    // disabling) in exited, new pairs in entered, each in the order of
    // addition of first, then second.
    void UpdateTriggerContacts(TriggerChanges& changes);
    // The current contacts, as of the last update.
    std::span<const TriggerPair> TriggerContacts() const { return contacts; }
    // Forgets one contact without reporting it (an enter that was never
    // delivered); should the pair still overlap, the next update enters it
    // again.
    void DropContact(const TriggerPair& pair);

    // Moves the capsule by displacement against every enabled solid collider
    // but self, sliding along what it touches.
    CapsuleMove MoveCapsule(const CapsuleShape& capsule, glm::vec3 displacement,
                            ColliderId self) const;

private:
    struct Slot
    {
        ColliderDesc desc;
        Aabb bounds;
        std::uint32_t generation = 0;
        std::uint32_t serial = 0;
        mutable std::uint32_t item = ColliderId::NONE;  // its position in its tree
        bool alive = false;
        bool finite = true;
    };

    // What a single ray cast reads of a tree item, kept beside the tree in
    // its order: one small record instead of the whole slot.
    struct CastItem
    {
        BoxLanes box;            // the shape, when it is a box
        LayerMask layerBit = 0;  // the layer's bit; none while disabled
        std::uint32_t serial = 0;
        std::uint32_t slot = 0;
        bool isBox = false;
        bool isTrigger = false;
    };

    struct Tree
    {
        BoundingTree tree;
        std::vector<std::uint32_t> slots;
        std::vector<Aabb> bounds;
        std::vector<CastItem> cast;
        bool dirty = true;   // the set changed: built again
        bool moved = false;  // only bounds changed: refitted
    };

    Slot* Live(ColliderId id);
    const Slot* Live(ColliderId id) const;
    void MarkDirty(const Slot& slot);
    void UpdateCastItem(const Slot& slot);
    // Sets one of a collider's flags that decide whether casts see it.
    void SetCastFlag(ColliderId id, bool ColliderDesc::*flag, bool value);
    void Refresh() const;
    void RebuildTree(Tree& tree, bool statics) const;
    bool Passes(const Slot& slot, const QueryFilter& filter) const;
    template <class Visit>
    void QueryBoth(const Aabb& region, Visit&& visit) const;

    void Touch(int layer);

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::array<std::uint64_t, PhysicsLayers::MAX_LAYERS> layerStamps{};
    std::uint32_t nextSerial = 0;
    std::size_t live = 0;

    mutable Tree staticTree;
    mutable Tree movingTree;
    mutable std::vector<std::uint32_t> scratch;

    // The rays of a fan query, one column per component.
    struct FanColumns
    {
        static constexpr std::size_t RUN = FanDirections::RUN;
        struct Candidate
        {
            float distance2;
            std::uint32_t slot;
        };
        std::vector<float> x, y, z, ix, iy, iz, best, nx, ny, nz, along;
        std::vector<std::uint32_t> bestSlot, bestSerial, near;
        std::vector<std::int32_t> valid;  // -1 where the ray's direction is usable
        std::vector<int> axis;  // a box winner's entered face, as BoxSlabs gives it
        std::vector<Aabb> runs;
        // Seen from above, every ray of a run lies in the wedge between its
        // most clockwise and most counterclockwise rays: a box wholly
        // outside either side meets none of them, however the run's bounds
        // overlap it (a long diagonal run's bounds are mostly empty). The
        // runs' bounds and wedges are kept by columns, so that a box is tested
        // against four runs at once; a wedge of zero normals culls nothing,
        // and the spare runs at the end meet nothing.
        std::vector<float> runMinX, runMinY, runMinZ, runMaxX, runMaxY, runMaxZ;
        std::vector<float> clockwiseX, clockwiseZ, counterX, counterZ;
        // Bit k: run first + k may hold a ray that meets bounds.
        unsigned RunsMet(std::size_t first, const Aabb& bounds, glm::vec3 origin) const;
        std::vector<Candidate> order;
        void Resize(std::size_t count);
    };
    mutable FanColumns fan;
    // Casts the first count directions into the fan's columns: each ray's
    // best distance, winning slot and entered face.
    void CastFanColumns(glm::vec3 origin, std::span<const glm::vec3> directions,
                        std::size_t count, float maxDistance, const QueryFilter& filter) const;
    // The cast itself, once the fan's columns hold count normalised
    // directions, their inverses and their validity.
    // wedges: those of the runs when known already (else found here).
    void CastNormalisedColumns(glm::vec3 origin, std::size_t count, float maxDistance,
                               const QueryFilter& filter,
                               std::span<const std::array<float, 4>> wedges) const;
    void WriteEnds(glm::vec3 origin, std::span<RayEnd> ends) const;

    // The fan's exact test of one box against every run of rays it may
    // meet; nearest is the distance from the origin to the box's bounds.
    void FanBox(std::uint32_t index, float nearest, glm::vec3 origin, float maxDistance,
                std::size_t runs) const;

    std::vector<TriggerPair> contacts;
    std::vector<TriggerPair> found;
};

template <class Visit>
void PhysicsWorld::QueryBoth(const Aabb& region, Visit&& visit) const
{
    staticTree.tree.Query(region, [&](std::uint32_t item) { visit(staticTree.slots[item]); });
    movingTree.tree.Query(region, [&](std::uint32_t item) { visit(movingTree.slots[item]); });
}

}  // namespace ks
