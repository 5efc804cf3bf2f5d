#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/physics/overlap_tests.h"
#include "platform/physics/ray_tests.h"

namespace ks
{

namespace
{
// Tree bounds are grown a little beyond the shapes so that rounding in the
// broad phase can never cull a shape the exact test would hit, nor lose a ray
// that runs exactly along a face.
Aabb Inflated(const Aabb& box)
{
    glm::vec3 reach = glm::max(glm::abs(box.min), glm::abs(box.max));
    glm::vec3 margin = reach * 1e-5f + glm::vec3(1e-4f);
    return {box.min - margin, box.max + margin};
}

// Bit for bit the same shape. Not one memcmp of the whole: the bytes
// between the kind and the box are padding, which a shape made afresh every
// frame need not repeat, so that every moving collider looked reshaped.
bool SameShape(const Shape& a, const Shape& b)
{
    return a.kind == b.kind && std::memcmp(&a.box, &b.box, sizeof a.box) == 0 &&
           std::memcmp(&a.sphere, &b.sphere, sizeof a.sphere) == 0 &&
           std::memcmp(&a.capsule, &b.capsule, sizeof a.capsule) == 0;
}

// The exact test of a single ray cast against spheres and capsules, kept out
// of line: the tree walk tests boxes (most of the scenery) inline, and a call
// there would spill every vector register the walk holds.
[[gnu::noinline]] bool MeetsRoundShape(const Ray& ray, const Shape& shape, ShapeHit& hit)
{
    return IntersectRay(ray, shape, hit);
}

}  // namespace

void PhysicsWorld::FanColumns::Resize(std::size_t count)
{
    // Whole groups of four: the spare rays at the end are blank (no
    // direction, a best hit nothing can beat).
    std::size_t padded = (count + 3) / 4 * 4;
    x.assign(padded, 0.0f);
    y.assign(padded, 0.0f);
    z.assign(padded, 0.0f);
    best.assign(padded, -std::numeric_limits<float>::infinity());
    bestSlot.assign(padded, ColliderId::NONE);
    bestSerial.assign(padded, ColliderId::NONE);
    axis.resize(padded);
    along.resize(padded);
    nx.resize(padded);
    ny.resize(padded);
    nz.resize(padded);
    ix.resize(padded);
    iy.resize(padded);
    iz.resize(padded);
    near.resize(padded);
    valid.assign(padded, 0);
}

namespace
{

// Four directions normalised lane by lane with the steps of a single cast
// (sqrtps rounds as sqrtss does), and their inverses as SafeInverse makes
// them: a zero component gets a huge stand-in of its sign. A zero or
// non-finite direction is blank: zero, and not valid.
void NormaliseLanes(const float* x, const float* y, const float* z, float* nx, float* ny,
                    float* nz, float* ix, float* iy, float* iz, std::int32_t* valid)
{
    const Lanes one = Broadcast(1.0f);
    const Lanes none{};
    const Lanes hugeInverse = Broadcast(1e30f);
    const Lanes signBit = Broadcast(-0.0f);
    Lanes dx = LoadLanes(x);
    Lanes dy = LoadLanes(y);
    Lanes dz = LoadLanes(z);
    Lanes length = LaneSqrt(dx * dx + dy * dy + dz * dz);
    LaneMask usable = (length > none) & (length <= Broadcast(std::numeric_limits<float>::max()));
    Lanes scale = one / (usable ? length : one);
    dx = usable ? dx * scale : none;
    dy = usable ? dy * scale : none;
    dz = usable ? dz * scale : none;
    StoreLanes(nx, dx);
    StoreLanes(ny, dy);
    StoreLanes(nz, dz);
    auto inverse = [&](Lanes d)
    {
        Lanes sign = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(d) &
                                             reinterpret_cast<LaneMask>(signBit));
        Lanes stand = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(hugeInverse) |
                                              reinterpret_cast<LaneMask>(sign));
        return d != none ? one / (d != none ? d : one) : stand;
    };
    StoreLanes(ix, inverse(dx));
    StoreLanes(iy, inverse(dy));
    StoreLanes(iz, inverse(dz));
    std::memcpy(valid, &usable, sizeof usable);
}

// The inward normals of the wedge of rays first..last, seen from above
// (clockwise side x and z, then the other side's), or zeros, which cull
// nothing, when they span a quarter turn or more. Within a quarter turn of
// its first ray the rays of a run are ordered by the sign of a cross
// product; a vertical ray is a point at the origin, inside any wedge, and a
// blank ray meets nothing. Selects instead of branches: which ray is
// outermost is data.
std::array<float, 4> RunWedge(const float* x, const float* z, const std::int32_t* valid,
                              std::size_t first, std::size_t last)
{
    auto usable = [&](std::size_t i) { return valid[i] != 0 && (x[i] != 0.0f || z[i] != 0.0f); };
    std::size_t i = first;
    while (i < last && !usable(i))
    {
        ++i;
    }
    if (i == last)
    {
        return {};
    }
    const float firstX = x[i];
    const float firstZ = z[i];
    float cwX = firstX, cwZ = firstZ, ccwX = firstX, ccwZ = firstZ;
    bool narrow = true;
    for (++i; i < last; ++i)
    {
        const float rayX = x[i];
        const float rayZ = z[i];
        const bool counts = usable(i);
        narrow = narrow && (!counts || firstX * rayX + firstZ * rayZ > 0.0f);
        const bool moreCcw = counts && ccwX * rayZ - ccwZ * rayX > 0.0f;
        const bool moreCw = counts && cwX * rayZ - cwZ * rayX < 0.0f;
        ccwX = moreCcw ? rayX : ccwX;
        ccwZ = moreCcw ? rayZ : ccwZ;
        cwX = moreCw ? rayX : cwX;
        cwZ = moreCw ? rayZ : cwZ;
    }
    if (!narrow)
    {
        return {};
    }
    // Inside: counterclockwise of the clockwise side, clockwise of the other.
    return {-cwZ, cwX, ccwZ, -ccwX};
}

}  // namespace

void FanDirections::Assign(std::span<const glm::vec3> directions)
{
    count = directions.size();
    const std::size_t padded = (count + 3) / 4 * 4;
    x.assign(padded, 0.0f);
    y.assign(padded, 0.0f);
    z.assign(padded, 0.0f);
    ix.resize(padded);
    iy.resize(padded);
    iz.resize(padded);
    valid.resize(padded);
    for (std::size_t i = 0; i < count; ++i)
    {
        x[i] = directions[i].x;
        y[i] = directions[i].y;
        z[i] = directions[i].z;
    }
    for (std::size_t g = 0; g < padded; g += 4)
    {
        NormaliseLanes(&x[g], &y[g], &z[g], &x[g], &y[g], &z[g], &ix[g], &iy[g], &iz[g], &valid[g]);
    }
    const std::size_t runs = (count + RUN - 1) / RUN;
    wedges.resize(runs);
    for (std::size_t run = 0; run < runs; ++run)
    {
        wedges[run] = RunWedge(x.data(), z.data(), valid.data(), run * RUN,
                               std::min(count, (run + 1) * RUN));
    }
}

[[gnu::always_inline]] inline unsigned PhysicsWorld::FanColumns::RunsMet(std::size_t first,
                                                                         const Aabb& bounds,
                                                                         glm::vec3 origin) const
{
    auto at = [first](const std::vector<float>& column) { return LoadLanes(&column[first]); };
    LaneMask met = (at(runMinX) <= Broadcast(bounds.max.x)) &
                   (Broadcast(bounds.min.x) <= at(runMaxX)) &
                   (at(runMinY) <= Broadcast(bounds.max.y)) &
                   (Broadcast(bounds.min.y) <= at(runMaxY)) &
                   (at(runMinZ) <= Broadcast(bounds.max.z)) &
                   (Broadcast(bounds.min.z) <= at(runMaxZ));
    if (MaskOf(met) == 0)
    {
        return 0;
    }
    // The greatest reach of the box's corners across each side of the
    // wedge, seen from above; the box misses when that is still outside.
    // The slack is far below the margin by which tree bounds exceed their
    // shapes.
    const Lanes cx = Broadcast((bounds.min.x + bounds.max.x) * 0.5f - origin.x);
    const Lanes cz = Broadcast((bounds.min.z + bounds.max.z) * 0.5f - origin.z);
    const Lanes hx = Broadcast((bounds.max.x - bounds.min.x) * 0.5f);
    const Lanes hz = Broadcast((bounds.max.z - bounds.min.z) * 0.5f);
    const LaneMask magnitude = ~reinterpret_cast<LaneMask>(Broadcast(-0.0f));
    auto magnitudeOf = [&](Lanes v)
    { return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & magnitude); };
    auto inside = [&](Lanes normalX, Lanes normalZ)
    {
        const Lanes alongX = normalX * cx;
        const Lanes alongZ = normalZ * cz;
        const Lanes extent = magnitudeOf(normalX) * hx + magnitudeOf(normalZ) * hz;
        const Lanes slack = Broadcast(1e-5f) * (magnitudeOf(alongX) + magnitudeOf(alongZ) + extent);
        return ~(alongX + alongZ + extent < Lanes{} - slack);
    };
    met &= inside(at(clockwiseX), at(clockwiseZ)) & inside(at(counterX), at(counterZ));
    return MaskOf(met);
}

ColliderId PhysicsWorld::Add(const ColliderDesc& desc)
{
    std::uint32_t index = 0;
    if (!freeSlots.empty())
    {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.desc = desc;
    slot.alive = true;
    slot.serial = nextSerial++;
    slot.finite = IsFinite(desc.shape);
    slot.bounds = slot.finite ? Inflated(BoundsOf(desc.shape)) : Aabb{};
    ++live;
    Touch(desc.layer);
    staticTree.dirty = true;
    movingTree.dirty = true;
    return {index, slot.generation};
}

void PhysicsWorld::Remove(ColliderId id)
{
    Slot* slot = Live(id);
    if (slot == nullptr)
    {
        return;
    }
    Touch(slot->desc.layer);
    slot->alive = false;
    slot->desc.owner = nullptr;
    ++slot->generation;
    freeSlots.push_back(id.index);
    --live;
    MarkDirty(*slot);
    std::erase_if(contacts,
                  [&](const TriggerPair& pair) { return pair.first == id || pair.second == id; });
}

void PhysicsWorld::Touch(int layer)
{
    // Stamps are unique across worlds, so that a count from one world never
    // equals a count from another unless neither ever had such a collider.
    static std::uint64_t lastStamp = 0;
    if (layer >= 0 && layer < static_cast<int>(layerStamps.size()))
    {
        layerStamps[static_cast<std::size_t>(layer)] = ++lastStamp;
    }
}

std::uint64_t PhysicsWorld::Changes(LayerMask mask) const
{
    std::uint64_t latest = 0;
    for (std::size_t layer = 0; layer < layerStamps.size(); ++layer)
    {
        if ((mask & LayerBit(static_cast<int>(layer))) != 0)
        {
            latest = std::max(latest, layerStamps[layer]);
        }
    }
    return latest;
}

bool PhysicsWorld::Contains(ColliderId id) const
{
    return Live(id) != nullptr;
}

const ColliderDesc* PhysicsWorld::Find(ColliderId id) const
{
    const Slot* slot = Live(id);
    return slot != nullptr ? &slot->desc : nullptr;
}

std::uint32_t PhysicsWorld::Serial(ColliderId id) const
{
    const Slot* slot = Live(id);
    return slot != nullptr ? slot->serial : ColliderId::NONE;
}

void PhysicsWorld::SetShape(ColliderId id, const Shape& shape)
{
    Slot* slot = Live(id);
    if (slot == nullptr)
    {
        return;
    }
    // A collider that did not move is not reshaped: nothing changes.
    if (SameShape(slot->desc.shape, shape))
    {
        return;
    }
    Touch(slot->desc.layer);
    const bool wasFinite = slot->finite;
    slot->desc.shape = shape;
    slot->finite = IsFinite(shape);
    slot->bounds = slot->finite ? Inflated(BoundsOf(shape)) : Aabb{};
    Tree& tree = slot->desc.isStatic ? staticTree : movingTree;
    const bool isBox = shape.kind == ShapeKind::Box;
    if (tree.dirty || !wasFinite || !slot->finite || slot->item >= tree.cast.size() ||
        tree.slots[slot->item] != id.index || tree.cast[slot->item].isBox != isBox)
    {
        MarkDirty(*slot);
        return;
    }
    // The same item in the same tree with new bounds: refitted, not rebuilt.
    tree.bounds[slot->item] = slot->bounds;
    if (isBox)
    {
        tree.cast[slot->item].box = PrepareBox(shape.box);
    }
    tree.moved = true;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled)
{
    SetCastFlag(id, &ColliderDesc::enabled, enabled);
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger)
{
    SetCastFlag(id, &ColliderDesc::isTrigger, isTrigger);
}

void PhysicsWorld::SetCastFlag(ColliderId id, bool ColliderDesc::*flag, bool value)
{
    if (Slot* slot = Live(id))
    {
        if (slot->desc.*flag != value)
        {
            Touch(slot->desc.layer);
        }
        slot->desc.*flag = value;
        UpdateCastItem(*slot);
    }
}

void PhysicsWorld::SetLayer(ColliderId id, int layer)
{
    if (Slot* slot = Live(id))
    {
        if (slot->desc.layer != layer)
        {
            Touch(slot->desc.layer);
            Touch(layer);
        }
        slot->desc.layer = layer;
        UpdateCastItem(*slot);
    }
}

void PhysicsWorld::SetStatic(ColliderId id, bool isStatic)
{
    Slot* slot = Live(id);
    if (slot != nullptr && slot->desc.isStatic != isStatic)
    {
        Touch(slot->desc.layer);
        slot->desc.isStatic = isStatic;
        staticTree.dirty = true;
        movingTree.dirty = true;
    }
}

PhysicsWorld::Slot* PhysicsWorld::Live(ColliderId id)
{
    if (id.index >= slots.size())
    {
        return nullptr;
    }
    Slot& slot = slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::Live(ColliderId id) const
{
    return const_cast<PhysicsWorld*>(this)->Live(id);
}

void PhysicsWorld::MarkDirty(const Slot& slot)
{
    (slot.desc.isStatic ? staticTree : movingTree).dirty = true;
}

void PhysicsWorld::UpdateCastItem(const Slot& slot)
{
    Tree& tree = slot.desc.isStatic ? staticTree : movingTree;
    if (tree.dirty || slot.item >= tree.cast.size())
    {
        return;  // the rebuild will take the slot as it is
    }
    CastItem& item = tree.cast[slot.item];
    item.layerBit = slot.desc.enabled ? LayerBit(slot.desc.layer) : NO_LAYERS;
    item.isTrigger = slot.desc.isTrigger;
}

void PhysicsWorld::Refresh() const
{
    for (Tree* tree : {&staticTree, &movingTree})
    {
        if (!tree->dirty && tree->moved && !tree->tree.Refit(tree->bounds))
        {
            tree->dirty = true;
        }
        tree->moved = false;
        if (tree->dirty)
        {
            RebuildTree(*tree, tree == &staticTree);
        }
    }
}

void PhysicsWorld::RebuildTree(Tree& tree, bool statics) const
{
    tree.slots.clear();
    tree.bounds.clear();
    tree.cast.clear();
    for (std::uint32_t i = 0; i < slots.size(); ++i)
    {
        const Slot& slot = slots[i];
        if (slot.alive && slot.desc.isStatic == statics)
        {
            slot.item = ColliderId::NONE;
        }
        if (slot.alive && slot.finite && slot.desc.isStatic == statics)
        {
            slot.item = static_cast<std::uint32_t>(tree.slots.size());
            tree.slots.push_back(i);
            tree.bounds.push_back(slot.bounds);
            const Shape& shape = slot.desc.shape;
            CastItem& item = tree.cast.emplace_back();
            item.isBox = shape.kind == ShapeKind::Box;
            if (item.isBox)
            {
                item.box = PrepareBox(shape.box);
            }
            item.layerBit = slot.desc.enabled ? LayerBit(slot.desc.layer) : NO_LAYERS;
            item.serial = slot.serial;
            item.slot = i;
            item.isTrigger = slot.desc.isTrigger;
        }
    }
    tree.tree.Build(tree.bounds);
    tree.dirty = false;
}

bool PhysicsWorld::Passes(const Slot& slot, const QueryFilter& filter) const
{
    return slot.desc.enabled && (filter.hitTriggers || !slot.desc.isTrigger) &&
           (filter.mask & LayerBit(slot.desc.layer)) != 0;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit& hit) const
{
    // Worked in vector lanes built from the arguments' components: read as
    // glm::vec3 values they would take trips through memory, and this is the
    // fixed cost of every cast. The direction is normalised with the very
    // operations of the fan, so that fans and single casts test the same ray.
    const Lanes d{direction.x, direction.y, direction.z, 0.0f};
    const Lanes o{origin.x, origin.y, origin.z, 0.0f};
    Lanes squares = d * d;
    float length = std::sqrt(squares[0] + squares[1] + squares[2]);
    if (!(length > 0.0f) || !(length <= std::numeric_limits<float>::max()) ||
        !(maxDistance > 0.0f) || MaskOf(o - o == Lanes{}) != 0xf)
    {
        return false;
    }
    Refresh();
    const Lanes unit = d * (1.0f / length);
    // The walk's inverse direction comes from the direction as given, scaled
    // by its length, so that it need not wait for the normalised direction;
    // a zero component gets a huge stand-in of its sign, as in SafeInverse.
    constexpr float HUGE_INVERSE = 1e30f;
    const Lanes inverse = LaneMin(LaneMax((Broadcast(1.0f) / d) * length, Broadcast(-HUGE_INVERSE)),
                                  Broadcast(HUGE_INVERSE));
    const LayerMask mask = filter.mask;
    const bool hitTriggers = filter.hitTriggers;
    float bestDistance = std::numeric_limits<float>::infinity();
    std::uint32_t bestSerial = ColliderId::NONE;
    std::uint32_t bestSlot = ColliderId::NONE;
    int bestAxis = 0;
    float bestAlong = 0.0f;           // the box-frame direction on bestAxis
    glm::vec3 bestRoundNormal{0.0f};  // the normal, when it is not a box
    bool bestIsBox = false;
    // The tree has already tested each item's bounds within reach, so what
    // remains is the filter and the exact test. A box's test here is that of
    // IntersectRay step for step, so the hits are the same to the bit; the
    // normal is worked out for the winner alone.
    auto visit = [&](const Tree& tree, std::uint32_t index, float& reach)
    {
        const CastItem& item = tree.cast[index];
        if ((item.layerBit & mask) == 0 || (item.isTrigger && !hitTriggers))
        {
            return;
        }
        float distance = 0.0f;
        int axis = 0;
        float along = 0.0f;
        glm::vec3 roundNormal{0.0f};
        if (item.isBox) [[likely]]
        {
            Lanes localDirection = ToBoxFrame(unit, item.box);
            if (!BoxSlabs(ToBoxFrame(o - item.box.centre, item.box), localDirection, item.box.half,
                          maxDistance, distance, axis))
            {
                return;
            }
            // Picked by selects: a lane read at a variable index goes
            // through memory.
            along =
                axis == 0 ? localDirection[0] : (axis == 1 ? localDirection[1] : localDirection[2]);
        }
        else
        {
            ShapeHit round;
            Ray ray{{o[0], o[1], o[2]}, {unit[0], unit[1], unit[2]}, maxDistance};
            if (!MeetsRoundShape(ray, slots[item.slot].desc.shape, round))
            {
                return;
            }
            distance = round.distance;
            roundNormal = round.normal;
        }
        if (distance < bestDistance || (distance == bestDistance && item.serial < bestSerial))
        {
            bestDistance = distance;
            bestSerial = item.serial;
            bestSlot = item.slot;
            bestIsBox = item.isBox;
            bestAxis = axis;
            bestAlong = along;
            bestRoundNormal = roundNormal;
            reach = distance;
        }
    };
    staticTree.tree.Raycast(o, inverse, maxDistance,
                            [&](std::uint32_t item, float& reach)
                            { visit(staticTree, item, reach); });
    if (!movingTree.tree.Empty())
    {
        movingTree.tree.Raycast(o, inverse, std::min(maxDistance, bestDistance),
                                [&](std::uint32_t item, float& reach)
                                { visit(movingTree, item, reach); });
    }
    if (bestSlot == ColliderId::NONE)
    {
        return false;
    }
    const Slot& winner = slots[bestSlot];
    hit.distance = bestDistance;
    hit.normal =
        bestIsBox ? BoxFaceNormal(winner.desc.shape.box, bestAxis, bestAlong) : bestRoundNormal;
    glm::vec3 start{o[0], o[1], o[2]};
    glm::vec3 along{unit[0], unit[1], unit[2]};
    hit.point = start + along * bestDistance;
    hit.id = {bestSlot, winner.generation};
    hit.collider = winner.desc.owner;
    return true;
}

void PhysicsWorld::RaycastFan(glm::vec3 origin, std::span<const glm::vec3> directions,
                              float maxDistance, const QueryFilter& filter,
                              std::span<std::optional<RaycastHit>> results) const
{
    const std::size_t count = std::min(directions.size(), results.size());
    CastFanColumns(origin, directions, count, maxDistance, filter);
    // Only the winners' hits are written out.
    for (std::size_t i = 0; i < count; ++i)
    {
        results[i].reset();
        std::uint32_t index = fan.bestSlot[i];
        if (index == ColliderId::NONE)
        {
            continue;
        }
        const Slot& slot = slots[index];
        RaycastHit& out = results[i].emplace();
        out.distance = fan.best[i];
        out.normal = slot.desc.shape.kind == ShapeKind::Box
                         ? BoxFaceNormal(slot.desc.shape.box, fan.axis[i], fan.along[i])
                         : glm::vec3{fan.nx[i], fan.ny[i], fan.nz[i]};
        out.point = origin + glm::vec3(fan.x[i], fan.y[i], fan.z[i]) * fan.best[i];
        out.id = {index, slot.generation};
        out.collider = slot.desc.owner;
    }
}

void PhysicsWorld::RaycastFanEnds(glm::vec3 origin, std::span<const glm::vec3> directions,
                                  float maxDistance, const QueryFilter& filter,
                                  std::span<RayEnd> ends) const
{
    const std::size_t count = std::min(directions.size(), ends.size());
    CastFanColumns(origin, directions, count, maxDistance, filter);
    WriteEnds(origin, ends.first(count));
}

void PhysicsWorld::RaycastFanEnds(glm::vec3 origin, const FanDirections& directions,
                                  std::span<const std::uint32_t> picked, float maxDistance,
                                  const QueryFilter& filter, std::span<RayEnd> ends) const
{
    const std::size_t count =
        std::min(picked.empty() ? directions.Size() : picked.size(), ends.size());
    fan.Resize(count);
    if (picked.empty())
    {
        const std::size_t padded = fan.x.size();
        std::copy_n(directions.x.begin(), padded, fan.x.begin());
        std::copy_n(directions.y.begin(), padded, fan.y.begin());
        std::copy_n(directions.z.begin(), padded, fan.z.begin());
        std::copy_n(directions.ix.begin(), padded, fan.ix.begin());
        std::copy_n(directions.iy.begin(), padded, fan.iy.begin());
        std::copy_n(directions.iz.begin(), padded, fan.iz.begin());
        std::copy_n(directions.valid.begin(), padded, fan.valid.begin());
        // Spare rays past count stay blank.
        std::fill(fan.valid.begin() + static_cast<std::ptrdiff_t>(count), fan.valid.end(), 0);
    }
    else
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            const std::size_t i = picked[k];
            if (i >= directions.Size())
            {
                continue;  // blank, as Resize left it
            }
            fan.x[k] = directions.x[i];
            fan.y[k] = directions.y[i];
            fan.z[k] = directions.z[i];
            fan.ix[k] = directions.ix[i];
            fan.iy[k] = directions.iy[i];
            fan.iz[k] = directions.iz[i];
            fan.valid[k] = directions.valid[i];
        }
    }
    // All of them: the runs are the prepared ones, and so are their wedges.
    CastNormalisedColumns(origin, count, maxDistance, filter,
                          picked.empty() ? std::span(directions.wedges) : std::span<const std::array<float, 4>>{});
    WriteEnds(origin, ends.first(count));
}

void PhysicsWorld::WriteEnds(glm::vec3 origin, std::span<RayEnd> ends) const
{
    for (std::size_t i = 0; i < ends.size(); ++i)
    {
        RayEnd& end = ends[i];
        end.hit = fan.bestSlot[i] != ColliderId::NONE;
        if (end.hit)
        {
            end.distance = fan.best[i];
            end.point = origin + glm::vec3(fan.x[i], fan.y[i], fan.z[i]) * fan.best[i];
        }
    }
}

void PhysicsWorld::CastFanColumns(glm::vec3 origin, std::span<const glm::vec3> directions,
                                  std::size_t count, float maxDistance,
                                  const QueryFilter& filter) const
{
    fan.Resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        fan.x[i] = directions[i].x;
        fan.y[i] = directions[i].y;
        fan.z[i] = directions[i].z;
    }
    for (std::size_t g = 0; g < fan.x.size(); g += 4)
    {
        NormaliseLanes(&fan.x[g], &fan.y[g], &fan.z[g], &fan.x[g], &fan.y[g], &fan.z[g],
                       &fan.ix[g], &fan.iy[g], &fan.iz[g], &fan.valid[g]);
    }
    CastNormalisedColumns(origin, count, maxDistance, filter, {});
}

void PhysicsWorld::CastNormalisedColumns(glm::vec3 origin, std::size_t count, float maxDistance,
                                         const QueryFilter& filter,
                                         std::span<const std::array<float, 4>> wedges) const
{
    Refresh();
    // Rays in columns, so that the coarse test of one collider against a run
    // of rays is one tight loop; runs of neighbouring rays share a bounding
    // box that lets a collider skip the whole run.
    bool bounded = std::isfinite(maxDistance);
    std::size_t runs = (count + FanColumns::RUN - 1) / FanColumns::RUN;
    fan.runs.assign(runs, Aabb{origin, origin});
    const bool originFinite =
        std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    const LaneMask usable = Broadcast(originFinite && maxDistance > 0.0f ? 1.0f : 0.0f) != Lanes{};
    const Lanes reach = Broadcast(maxDistance);
    const Lanes ox = Broadcast(origin.x);
    const Lanes oy = Broadcast(origin.y);
    const Lanes oz = Broadcast(origin.z);
    for (std::size_t g = 0; g < fan.x.size(); g += 4)
    {
        LaneMask valid;
        std::memcpy(&valid, &fan.valid[g], sizeof valid);
        valid &= usable;
        StoreLanes(&fan.best[g],
                   valid ? reach : Broadcast(-std::numeric_limits<float>::infinity()));
        unsigned rays = MaskOf(valid);
        if (rays == 0)
        {
            continue;
        }
        Aabb& run = fan.runs[g / FanColumns::RUN];
        if (!bounded)
        {
            run = {glm::vec3(-std::numeric_limits<float>::infinity()),
                   glm::vec3(std::numeric_limits<float>::infinity())};
            continue;
        }
        // The rays' ends; a blank ray ends at the origin, which the run
        // already holds.
        const Lanes x = LoadLanes(&fan.x[g]);
        const Lanes y = LoadLanes(&fan.y[g]);
        const Lanes z = LoadLanes(&fan.z[g]);
        Lanes ex = valid ? ox + x * reach : ox;
        Lanes ey = valid ? oy + y * reach : oy;
        Lanes ez = valid ? oz + z * reach : oz;
        run.min = glm::min(run.min, glm::vec3(LaneLow(ex), LaneLow(ey), LaneLow(ez)));
        run.max = glm::max(run.max, glm::vec3(LaneHigh(ex), LaneHigh(ey), LaneHigh(ez)));
    }

    const std::size_t paddedRuns = (runs + 3) / 4 * 4;
    const float inf = std::numeric_limits<float>::infinity();
    for (std::vector<float>* column : {&fan.runMinX, &fan.runMinY, &fan.runMinZ})
    {
        column->assign(paddedRuns, inf);
    }
    for (std::vector<float>* column : {&fan.runMaxX, &fan.runMaxY, &fan.runMaxZ})
    {
        column->assign(paddedRuns, -inf);
    }
    for (std::vector<float>* column :
         {&fan.clockwiseX, &fan.clockwiseZ, &fan.counterX, &fan.counterZ})
    {
        column->assign(paddedRuns, 0.0f);
    }
    for (std::size_t run = 0; run < runs; ++run)
    {
        const Aabb& box = fan.runs[run];
        fan.runMinX[run] = box.min.x;
        fan.runMinY[run] = box.min.y;
        fan.runMinZ[run] = box.min.z;
        fan.runMaxX[run] = box.max.x;
        fan.runMaxY[run] = box.max.y;
        fan.runMaxZ[run] = box.max.z;
        const std::array<float, 4> wedge =
            run < wedges.size() ? wedges[run]
                                : RunWedge(fan.x.data(), fan.z.data(), fan.valid.data(),
                                           run * FanColumns::RUN,
                                           std::min(count, (run + 1) * FanColumns::RUN));
        fan.clockwiseX[run] = wedge[0];
        fan.clockwiseZ[run] = wedge[1];
        fan.counterX[run] = wedge[2];
        fan.counterZ[run] = wedge[3];
    }

    // Gather once the colliders any ray of the fan can reach: those whose
    // bounds meet the runs' bounds, grown for rounding like every tree box.
    scratch.clear();
    auto gather = [&](std::uint32_t index)
    {
        if (Passes(slots[index], filter))
        {
            scratch.push_back(index);
        }
    };
    if (bounded)
    {
        Aabb region{origin, origin};
        for (const Aabb& run : fan.runs)
        {
            region = region.Merged(run);
        }
        QueryBoth(Inflated(region), gather);
    }
    else
    {
        for (std::uint32_t index : staticTree.slots)
        {
            gather(index);
        }
        for (std::uint32_t index : movingTree.slots)
        {
            gather(index);
        }
    }
    // Nearest bounds first, so that each ray's best hit shrinks early and
    // farther colliders fail the coarse test; ties still go by the order of
    // addition, compared explicitly below.
    fan.order.clear();
    for (std::uint32_t index : scratch)
    {
        glm::vec3 nearest = glm::clamp(origin, slots[index].bounds.min, slots[index].bounds.max);
        fan.order.push_back({glm::dot(nearest - origin, nearest - origin), index});
    }
    std::sort(fan.order.begin(), fan.order.end(),
              [&](const FanColumns::Candidate& a, const FanColumns::Candidate& b)
              {
                  if (a.distance2 != b.distance2)
                  {
                      return a.distance2 < b.distance2;
                  }
                  return slots[a.slot].serial < slots[b.slot].serial;
              });

    for (const FanColumns::Candidate& candidate : fan.order)
    {
        std::uint32_t index = candidate.slot;
        const Slot& slot = slots[index];
        const Shape& shape = slot.desc.shape;
        const std::uint32_t serial = slot.serial;
        if (shape.kind == ShapeKind::Box)
        {
            FanBox(index, std::sqrt(candidate.distance2), origin, maxDistance, runs);
            continue;
        }
        glm::vec3 low = slot.bounds.min - origin;
        glm::vec3 high = slot.bounds.max - origin;
        unsigned met = 0;
        for (std::size_t run = 0; run < runs; ++run)
        {
            if (run % 4 == 0)
            {
                met = fan.RunsMet(run, slot.bounds, origin);
            }
            if ((met >> (run % 4) & 1u) == 0)
            {
                continue;
            }
            std::size_t first = run * FanColumns::RUN;
            std::size_t last = std::min(count, first + FanColumns::RUN);
            const float* ix = fan.ix.data();
            const float* iy = fan.iy.data();
            const float* iz = fan.iz.data();
            const float* best = fan.best.data();
            std::uint32_t* near = fan.near.data();
            // The slab test of the collider's tree bounds, up to each ray's
            // best hit so far.
            for (std::size_t i = first; i < last; ++i)
            {
                float x0 = low.x * ix[i];
                float x1 = high.x * ix[i];
                float y0 = low.y * iy[i];
                float y1 = high.y * iy[i];
                float z0 = low.z * iz[i];
                float z1 = high.z * iz[i];
                float enter = std::max(std::max(0.0f, std::min(x0, x1)),
                                       std::max(std::min(y0, y1), std::min(z0, z1)));
                float exit = std::min(std::min(best[i], std::max(x0, x1)),
                                      std::min(std::max(y0, y1), std::max(z0, z1)));
                near[i] = enter <= exit ? 1u : 0u;
            }
            for (std::size_t i = first; i < last; ++i)
            {
                if (near[i] == 0)
                {
                    continue;
                }
                glm::vec3 direction{fan.x[i], fan.y[i], fan.z[i]};
                ShapeHit hit;
                bool touched = IntersectRay(Ray{origin, direction, maxDistance}, shape, hit);
                // Among equally distant hits the collider added first wins,
                // as in a single cast.
                if (!touched || hit.distance > fan.best[i] ||
                    (hit.distance == fan.best[i] && serial >= fan.bestSerial[i]))
                {
                    continue;
                }
                fan.best[i] = hit.distance;
                fan.bestSlot[i] = index;
                fan.bestSerial[i] = serial;
                fan.nx[i] = hit.normal.x;
                fan.ny[i] = hit.normal.y;
                fan.nz[i] = hit.normal.z;
            }
        }
    }
}


void PhysicsWorld::FanBox(std::uint32_t index, float nearest, glm::vec3 origin, float maxDistance,
                          std::size_t runs) const
{
    // The exact box test of a single cast, four rays at a time: the box's
    // frame, the origin in it and everything that does not depend on the
    // direction are worked out once; each lane then takes the steps of
    // IntersectRayLocal in the same order, so every ray gets the bits a
    // single cast gives it.
    const Slot& slot = slots[index];
    const BoxShape& box = slot.desc.shape.box;
    const std::uint32_t serial = slot.serial;
    const glm::vec3 localOrigin = ToBoxFrame(origin, box);
    const float inf = std::numeric_limits<float>::infinity();
    Lanes frame[3][3];      // frame[i][j]: rotation[i][j] in every lane
    Lanes toLow[3];         // -h - o on each box axis
    Lanes toHigh[3];        // h - o
    Lanes parallelNear[3];  // the slab of a ray parallel to the axis
    Lanes parallelFar[3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            frame[i][j] = Broadcast(box.rotation[i][j]);
        }
        float h = box.halfExtents[i];
        float o = localOrigin[i];
        toLow[i] = Broadcast(-h - o);
        toHigh[i] = Broadcast(h - o);
        bool between = o >= -h && o <= h;
        parallelNear[i] = Broadcast(between ? -inf : inf);
        parallelFar[i] = Broadcast(between ? inf : -inf);
    }
    const Lanes one = Broadcast(1.0f);
    const Lanes reach = Broadcast(maxDistance);
    // No ray whose best hit lies nearer than the box's bounds can do better
    // on it; the bounds are grown beyond the box by far more than the
    // slack allowed here for rounding.
    const Lanes beyond = Broadcast(nearest * 0.99999f);
    // An unturned box's frame is the world's: a direction in it is the
    // direction itself (up to the sign of a zero component, which only
    // marks a parallel axis either way) and its inverse is the fan's.
    const glm::mat3 identity{1.0f};
    const bool unturned = box.rotation == identity;
    unsigned met = 0;
    for (std::size_t run = 0; run < runs; ++run)
    {
        if (run % 4 == 0)
        {
            met = fan.RunsMet(run, slot.bounds, origin);
        }
        if ((met >> (run % 4) & 1u) == 0)
        {
            continue;
        }
        std::size_t first = run * FanColumns::RUN;
        std::size_t last = std::min(fan.x.size(), first + FanColumns::RUN);
        for (std::size_t g = first; g < last; g += 4)
        {
            const Lanes best = LoadLanes(&fan.best[g]);
            if (MaskOf(best >= beyond) == 0)
            {
                continue;
            }
            const Lanes x = LoadLanes(&fan.x[g]);
            const Lanes y = LoadLanes(&fan.y[g]);
            const Lanes z = LoadLanes(&fan.z[g]);
            const Lanes* inverses[3] = {nullptr, nullptr, nullptr};
            Lanes given[3];
            if (unturned)
            {
                given[0] = LoadLanes(&fan.ix[g]);
                given[1] = LoadLanes(&fan.iy[g]);
                given[2] = LoadLanes(&fan.iz[g]);
                inverses[0] = &given[0];
                inverses[1] = &given[1];
                inverses[2] = &given[2];
            }
            Lanes local[3];
            Lanes nearT[3];
            Lanes farT[3];
            for (int i = 0; i < 3; ++i)
            {
                Lanes d = unturned ? (i == 0 ? x : (i == 1 ? y : z))
                                   : frame[i][0] * x + frame[i][1] * y + frame[i][2] * z;
                local[i] = d;
                LaneMask moving = d != Lanes{};
                Lanes inverse = unturned ? *inverses[i] : one / (moving ? d : one);
                Lanes t0 = toLow[i] * inverse;
                Lanes t1 = toHigh[i] * inverse;
                nearT[i] = moving ? LaneMin(t0, t1) : parallelNear[i];
                farT[i] = moving ? LaneMax(t0, t1) : parallelFar[i];
            }
            Lanes enter = LaneMax(nearT[0], LaneMax(nearT[1], nearT[2]));
            Lanes exit = LaneMin(farT[0], LaneMin(farT[1], farT[2]));
            LaneMask hit = (enter >= Lanes{}) & ~(enter > exit) & ~(enter > reach);
            unsigned better = MaskOf(hit & (enter < best));
            unsigned tie = MaskOf(hit & (enter == best));
            // Among equally distant hits the collider added first wins, as
            // in a single cast.
            for (; tie != 0; tie &= tie - 1)
            {
                int k = std::countr_zero(tie);
                if (serial < fan.bestSerial[g + static_cast<std::size_t>(k)])
                {
                    better |= 1u << k;
                }
            }
            if (better == 0)
            {
                continue;
            }
            // The winners' records, four lanes at once: the entered axis is
            // the first whose entry is the distance, as BoxSlabs picks it.
            const LaneMask take{-static_cast<std::int32_t>(better & 1u),
                                -static_cast<std::int32_t>((better >> 1) & 1u),
                                -static_cast<std::int32_t>((better >> 2) & 1u),
                                -static_cast<std::int32_t>((better >> 3) & 1u)};
            const LaneMask onX = enter == nearT[0];
            const LaneMask onY = enter == nearT[1];
            const LaneMask axis = onX ? LaneMask{} : (onY ? LaneMask{} + 1 : LaneMask{} + 2);
            const Lanes along = onX ? local[0] : (onY ? local[1] : local[2]);
            auto blend = [&](auto* column, auto lanes)
            {
                decltype(lanes) old;
                std::memcpy(&old, column, sizeof old);
                const decltype(lanes) merged = take ? lanes : old;
                std::memcpy(column, &merged, sizeof merged);
            };
            blend(&fan.best[g], enter);
            blend(&fan.bestSlot[g], LaneMask{} + static_cast<std::int32_t>(index));
            blend(&fan.bestSerial[g], LaneMask{} + static_cast<std::int32_t>(serial));
            blend(&fan.axis[g], axis);
            blend(&fan.along[g], along);
        }
    }
}

void PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, const QueryFilter& filter,
                                 std::vector<ColliderId>& results) const
{
    results.clear();
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y) || !std::isfinite(centre.z))
    {
        return;
    }
    Refresh();
    SphereShape sphere{centre, radius};
    scratch.clear();
    QueryBoth(BoundsOf(sphere),
              [&](std::uint32_t index)
              {
                  const Slot& slot = slots[index];
                  if (Passes(slot, filter) && Overlaps(sphere, slot.desc.shape))
                  {
                      scratch.push_back(index);
                  }
              });
    std::sort(scratch.begin(), scratch.end(),
              [&](std::uint32_t a, std::uint32_t b) { return slots[a].serial < slots[b].serial; });
    for (std::uint32_t index : scratch)
    {
        results.push_back({index, slots[index].generation});
    }
}

void PhysicsWorld::DropContact(const TriggerPair& pair)
{
    std::erase(contacts, pair);
}

void PhysicsWorld::UpdateTriggerContacts(TriggerChanges& changes)
{
    changes.exited.clear();
    changes.entered.clear();
    Refresh();
    found.clear();
    // Every pair has a moving member; each moving collider looks for partners
    // among the statics and among the moving colliders added after it.
    for (std::uint32_t index : movingTree.slots)
    {
        const Slot& mover = slots[index];
        if (!mover.desc.enabled)
        {
            continue;
        }
        QueryBoth(mover.bounds,
                  [&](std::uint32_t other)
                  {
                      const Slot& partner = slots[other];
                      if (other == index || !partner.desc.enabled ||
                          !(mover.desc.isTrigger || partner.desc.isTrigger) ||
                          (!partner.desc.isStatic && partner.serial < mover.serial) ||
                          !Overlaps(mover.desc.shape, partner.desc.shape))
                      {
                          return;
                      }
                      ColliderId a{index, mover.generation};
                      ColliderId b{other, partner.generation};
                      found.push_back(mover.serial < partner.serial ? TriggerPair{a, b}
                                                                    : TriggerPair{b, a});
                  });
    }
    auto order = [&](const TriggerPair& x, const TriggerPair& y)
    {
        std::uint32_t x0 = slots[x.first.index].serial;
        std::uint32_t y0 = slots[y.first.index].serial;
        if (x0 != y0)
        {
            return x0 < y0;
        }
        return slots[x.second.index].serial < slots[y.second.index].serial;
    };
    std::sort(found.begin(), found.end(), order);
    std::set_difference(contacts.begin(), contacts.end(), found.begin(), found.end(),
                        std::back_inserter(changes.exited), order);
    std::set_difference(found.begin(), found.end(), contacts.begin(), contacts.end(),
                        std::back_inserter(changes.entered), order);
    contacts.swap(found);
}

}  // namespace ks
