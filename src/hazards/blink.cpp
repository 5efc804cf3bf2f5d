#include "hazards/blink.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/transform_tweens.h"

Blinker::~Blinker()
{
    for (const std::unique_ptr<Running>& record : running)
    {
        record->tween.Kill();
    }
}

void Blinker::Prepare(ks::SceneObject& root)
{
    root.GetComponentsInChildren(renderers);
    for (ks::MeshRenderer* renderer : renderers)
    {
        renderer->OwnMaterial();
    }
    // A flash over one still running on the same parts needs no more: the
    // earlier record is freed before the next is taken.
    running.reserve(renderers.size());
    while (running.size() < renderers.size())
    {
        running.push_back(std::make_unique<Running>());
    }
}

Blinker::Running& Blinker::FreeRecord()
{
    for (const std::unique_ptr<Running>& record : running)
    {
        if (!record->InUse())
        {
            // A flash whose material went may still be running: it must
            // not go on to write into the record's next material.
            record->tween.Kill();
            return *record;
        }
    }
    return *running.emplace_back(std::make_unique<Running>());
}

void Blinker::Start(ks::SceneObject& root, const Flash& flash)
{
    // A tween of no loops would still play once, to the peak, and stay there.
    if (flash.blinks < 1)
    {
        return;
    }
    root.GetComponentsInChildren(renderers);
    for (ks::MeshRenderer* renderer : renderers)
    {
        const std::shared_ptr<ks::Material>& material = renderer->OwnMaterial();
        ks::Color rest = material->GetColor(ks::Material::EMISSION_COLOR);
        auto earlier = std::ranges::find_if(
            running, [&](const std::unique_ptr<Running>& r)
            { return r->InUse() && r->material.lock() == material; });
        if (earlier != running.end())
        {
            Running& was = **earlier;
            rest = was.rest;
            was.tween.Kill();
            was.material.reset();
            material->SetColor(ks::Material::EMISSION_COLOR, rest);
        }
        Running& record = FreeRecord();
        record.material = material;
        record.rest = rest;
        Running* const slot = &record;
        record.tween =
            ks::ColorTo(
                [slot]
                {
                    const auto m = slot->material.lock();
                    return m ? m->GetColor(ks::Material::EMISSION_COLOR) : ks::Colors::CLEAR;
                },
                [slot](const ks::Color& c)
                {
                    if (const auto m = slot->material.lock())
                    {
                        m->SetColor(ks::Material::EMISSION_COLOR, c);
                    }
                },
                flash.color, flash.blinkTime, ks::TargetOf(*renderer))
                .SetLoops(flash.blinks * 2, ks::LoopType::Yoyo);
    }
}
