// StaticGeometry: the renderers below an object that nothing moves, hides or
// recolours, drawn from a few combined meshes instead of one draw each. A
// street of houses, shops and lamps is thousands of small parts; the draw
// list pays per part, so the parts are merged once, when the object starts,
// into one mesh per cell of the ground (cellSize square, in x and z), each
// vertex placed where its part stands and coloured as its part is drawn,
// the parts that cast shadows first, so the shadow pass draws only those.
//
//     {"name": "Street", "components": [{"type": "StaticGeometry"}], "children": [...]}
//
// What is merged: the opaque, enabled renderers of active objects below
// (the object's own included) whose filter has a mesh. Left to draw
// themselves: transparent and keepVisible renderers, those of inactive
// objects, and every renderer on or below an object that carries anything
// but mesh filters and renderers, MaterialColors, colliders and lights (a
// coin, a trap, a policeman: something that may move or change it), and
// what lies below another StaticGeometry, which merges its own.
//
// The object itself may move or be hidden: the merged meshes are in its own
// space and drawn with its transform, while it is active and this component
// enabled (disabled, the parts draw themselves again). The parts must stay
// as they were: Changes() names every one that did not, and the levels'
// tests check it through whole levels played.
//
// While nothing draws the engine's frames (a headless run), nothing is
// merged until a frame is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/rendering/mesh.h"

namespace ks
{

class MeshRenderer;

class StaticGeometry : public Component
{
public:
    // The side of the square cells the merged meshes are cut into, in the
    // object's units, one cell centred on the object's origin: what the fog
    // leaves out is left out a cell at a time.
    float cellSize = 32.0f;
    // A merged mesh never holds more vertices than this, so that its indices
    // would fit 16 bits; a fuller cell is split.
    static constexpr std::size_t MAX_VERTICES_PER_MESH = 65536;

    struct Batch
    {
        std::shared_ptr<Mesh> mesh;  // in the object's space
        // The parts that cast shadows come first: this many triangles.
        std::uint32_t castingTriangles = 0;
    };

    // The merged meshes, made first if the component has started and they
    // are not made yet (the render step asks).
    const std::vector<Batch>& Batches();
    // How many renderers the merged meshes draw.
    std::size_t MergedRenderers() const { return sources.size(); }
    // Merges again from the parts as they are now: for code that changed
    // one on purpose.
    void Rebuild();
    // Every merged part that is no longer as it was merged (moved, turned,
    // scaled, recoloured, hidden, disabled, destroyed, another mesh or a
    // changed one, turned transparent or shadowless), each as where it was
    // authored and what changed; empty when the merged meshes still show
    // the parts exactly.
    std::vector<std::string> Changes() const;

private:
    struct Source
    {
        Ref<MeshRenderer> renderer;
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        std::uint32_t batch = 0;
        std::uint32_t firstVertex = 0;
        bool castShadows = true;
    };

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Merge();
    void MarkSources(bool merged);

    std::vector<Batch> batches;
    std::vector<Source> sources;
    bool started = false;
    bool merged = false;
};

}  // namespace ks
