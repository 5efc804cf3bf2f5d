/*
 * Flashes the emission colour of the materials under an object with one looping tween per
 * renderer. Each start drops finished entries, puts back the rest colour of a flash still running
 * on the same material, and only then begins the new tween. The running list carries rest colours
 * from one call to the next and holds the materials weakly.
 */
#include "hazards/blink.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/transform_tweens.h"

void Blinker::Start(ks::SceneObject& root, const Flash& flash)
{
    // A tween of no loops would still play once, to the peak, and stay there.
    if (flash.blinks < 1)
    {
        return;
    }
    std::erase_if(running,
                  [](const Running& r) { return !r.tween.IsActive() || r.material.expired(); });
    for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(root))
    {
        const std::shared_ptr<ks::Material>& material = renderer->OwnMaterial();
        ks::Color rest = material->GetColor(ks::Material::EMISSION_COLOR);
        auto earlier = std::ranges::find_if(
            running, [&](const Running& r) { return r.material.lock() == material; });
        if (earlier != running.end())
        {
            // The colour read above may be a mid-flash one, so the remembered colour replaces it.
            rest = earlier->rest;
            earlier->tween.Kill();
            material->SetColor(ks::Material::EMISSION_COLOR, rest);
            running.erase(earlier);
        }
        std::weak_ptr<ks::Material> weak = material;
        // Yoyo counts each way as a loop, so 3 blinks take 6 loops, and the even count ends at
        // rest.
        ks::Tween tween =
            ks::ColorTo(
                [weak]
                {
                    const auto m = weak.lock();
                    return m ? m->GetColor(ks::Material::EMISSION_COLOR) : ks::Colors::CLEAR;
                },
                [weak](const ks::Color& c)
                {
                    if (const auto m = weak.lock())
                    {
                        m->SetColor(ks::Material::EMISSION_COLOR, c);
                    }
                },
                flash.color, flash.blinkTime, ks::TargetOf(*renderer))
                .SetLoops(flash.blinks * 2, ks::LoopType::Yoyo);
        running.push_back({.material = weak, .rest = rest, .tween = tween});
    }
}
