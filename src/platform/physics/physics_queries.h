// Physics: what game code asks of collision, against the current engine's
// physics scene: ray casts, ray fans, sphere overlaps, layer masks by name,
// switching off the triggers of a hierarchy, and debug lines.
//
//     ks::RaycastHit hit;
//     if (ks::Physics::Raycast(eye, dir, hit, viewRadius, {.mask = obstacleMask})) { ... }
//     std::vector<ks::Collider*> near;
//     ks::Physics::OverlapSphere(eye, viewRadius, near, {.mask = targetMask});
//     ks::LayerMask ground = ks::Physics::GetMask({"Ground"});
//     ks::Physics::DisableTriggers(trap.GetObject());
//
// Queries skip trigger colliders unless the filter asks for them and see
// moving colliders where the last collision step (or a character
// controller's move) put them. Overlaps list colliders in the order they
// entered the world. Results go into buffers the caller keeps, so steady
// queries allocate nothing.
#pragma once

#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

namespace ks
{

class Collider;
class SceneObject;

class Physics
{
public:
    static constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

    // The closest collider the ray enters within maxDistance; see
    // PhysicsWorld::Raycast for rays from inside shapes and bad input.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = UNLIMITED, const QueryFilter& filter = {});
    // Many rays from one origin; results[i] equals Raycast along directions[i].
    static void RaycastFan(glm::vec3 origin, std::span<const glm::vec3> directions,
                           float maxDistance, std::span<std::optional<RaycastHit>> results,
                           const QueryFilter& filter = {});
    // The same rays with only where each stopped (RayEnd).
    static void RaycastFanEnds(glm::vec3 origin, std::span<const glm::vec3> directions,
                               float maxDistance, std::span<RayEnd> ends,
                               const QueryFilter& filter = {});
    // The same from prepared directions, all of them or those picked
    // (PhysicsWorld::RaycastFanEnds).
    static void RaycastFanEnds(glm::vec3 origin, const FanDirections& directions,
                               std::span<const std::uint32_t> picked, float maxDistance,
                               std::span<RayEnd> ends, const QueryFilter& filter = {});
    // The stamp of the last change to colliders on the mask's layers
    // (PhysicsWorld::Changes).
    static std::uint64_t Changes(LayerMask mask);
    // The colliders the sphere touches (results is cleared first).
    static void OverlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& results,
                              const QueryFilter& filter = {});

    // The game's layer table (assets/resources/physics_layers.json under the
    // resource root), loaded on first use; a missing or broken file is one
    // error in the log and leaves only "Default".
    static const PhysicsLayers& Layers();
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name);

    // Collects the colliders of object and of its children active in the
    // hierarchy, keeps those that are triggers and disables each; solid ones
    // stay as they are.
    static void DisableTriggers(SceneObject& object);

    // Debug lines, for development runs: off unless switched on, and then
    // collected each frame for the renderer.
    static void SetDebugLines(bool on);
    static bool DebugLinesOn();
    static void DrawLine(glm::vec3 from, glm::vec3 to, Color color = Colors::WHITE);
    static std::span<const DebugLine> DebugLines();
};

}  // namespace ks
