/*
 * Forwards static calls to the physics scene of the current engine and adds what the world does
 * not hold: collider pointers in place of ids, a cached layer table and a switch for debug lines.
 * Queries reach the world through Current, which needs an engine, while the debug line calls also
 * work without one. The layer calls depend on the resource root and not on an engine. The table
 * and the switch are function statics, so all engines in the process share them.
 */
#include "platform/physics/physics_queries.h"

#include <cassert>

#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"

namespace ks
{
namespace
{

const char* const LAYERS_FILE = "physics_layers.json";

PhysicsScene& Current()
{
    Engine* engine = Engine::Current();
    // The pointer is dereferenced next, so a current engine is a precondition of each call that
    // comes through here.
    assert(engine != nullptr && "physics queries need a current engine");
    return PhysicsOf(*engine);
}

bool& DebugLinesFlag()
{
    static bool on = false;
    return on;
}

}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      const QueryFilter& filter)
{
    return Current().World().Raycast(origin, direction, maxDistance, filter, hit);
}

void Physics::RaycastFan(glm::vec3 origin, std::span<const glm::vec3> directions, float maxDistance,
                         std::span<std::optional<RaycastHit>> results, const QueryFilter& filter)
{
    Current().World().RaycastFan(origin, directions, maxDistance, filter, results);
}

void Physics::RaycastFanEnds(glm::vec3 origin, std::span<const glm::vec3> directions,
                             float maxDistance, std::span<RayEnd> ends, const QueryFilter& filter)
{
    Current().World().RaycastFanEnds(origin, directions, maxDistance, filter, ends);
}

void Physics::RaycastFanEnds(glm::vec3 origin, const FanDirections& directions,
                             std::span<const std::uint32_t> picked, float maxDistance,
                             std::span<RayEnd> ends, const QueryFilter& filter)
{
    Current().World().RaycastFanEnds(origin, directions, picked, maxDistance, filter, ends);
}

std::uint64_t Physics::Changes(LayerMask mask)
{
    return Current().World().Changes(mask);
}

void Physics::OverlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& results,
                            const QueryFilter& filter)
{
    // The ids go through a buffer of their own, kept between calls.
    static thread_local std::vector<ColliderId> ids;
    const PhysicsWorld& world = Current().World();
    world.OverlapSphere(centre, radius, filter, ids);
    // Clearing keeps the vector's capacity, so a caller that reuses its buffer avoids new
    // allocations once it has grown.
    results.clear();
    for (ColliderId id : ids)
    {
        // Find is dereferenced unchecked because the ids come from the query just above and
        // nothing changes the world in between. Results keep the order of the ids.
        results.push_back(world.Find(id)->owner);
    }
}

const PhysicsLayers& Physics::Layers()
{
    // Loaded once per resource root, like the settings assets.
    static PhysicsLayers layers;
    static std::uint64_t loadedFor = 0;
    static bool loaded = false;
    // The flag forces the first load whatever the generation number is; after that only a changed
    // generation reloads.
    if (!loaded || loadedFor != Resources::Generation())
    {
        // Both marks are set before the attempt, so a failed load is logged once and not retried
        // until the generation changes.
        loaded = true;
        loadedFor = Resources::Generation();
        PhysicsLayers fresh;
        std::string error;
        if (fresh.Load(Resources::StoreFolder() / LAYERS_FILE,
                       Resources::ShownPath(std::string("resources/") + LAYERS_FILE), error))
        {
            layers = fresh;
        }
        else
        {
            // Falls back to the built-in table instead of keeping names from the previous root.
            // The returned reference stays valid across reloads, but masks computed earlier keep
            // the old table's bits.
            layers = PhysicsLayers();
            Debug::LogError(error);
        }
    }
    return layers;
}

LayerMask Physics::GetMask(std::initializer_list<std::string_view> names)
{
    return Layers().GetMask(names);
}

int Physics::NameToLayer(std::string_view name)
{
    // An unknown name gives -1, which LayerBit turns into NO_LAYERS.
    return Layers().IndexOf(name);
}

void Physics::DisableTriggers(SceneObject& object)
{
    for (Collider* collider : object.GetComponentsInChildren<Collider>(false))
    {
        if (collider->IsTrigger())
        {
            collider->SetEnabled(false);
        }
    }
}

void Physics::SetDebugLines(bool on)
{
    DebugLinesFlag() = on;
}

bool Physics::DebugLinesOn()
{
    return DebugLinesFlag();
}

void Physics::DrawLine(glm::vec3 from, glm::vec3 to, Color color)
{
    // The flag is tested first, so with lines off a call ends there; with no engine the line is
    // dropped.
    if (DebugLinesFlag() && Engine::Current() != nullptr)
    {
        Current().AddDebugLine({from, to, color});
    }
}

std::span<const DebugLine> Physics::DebugLines()
{
    Engine* engine = Engine::Current();
    PhysicsScene* scene = engine != nullptr ? PhysicsIfAny(*engine) : nullptr;
    // The switch is not consulted here, so lines the scene still holds are returned even after it
    // is turned off. Without an engine or a scene the span is empty and can be looped over as
    // usual.
    return scene != nullptr ? scene->DebugLines() : std::span<const DebugLine>();
}

}  // namespace ks
