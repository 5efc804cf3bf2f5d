// Blinker: the flashing of a hierarchy's materials when the bicycle is hit.
// Flash() tweens the "_EmissionColor" of the own material instance of every
// renderer active in the hierarchy to a peak colour and back, `blinks`
// times, `blinkTime` seconds each way, so that it ends on the colour it had.
// Fewer than one blink flashes nothing.
//
//     blinker.Start(bicycle.GetObject(), {.blinks = 3, .color = red, .blinkTime = 0.1f});
//
// Each material's colour from before its first flash is kept while a flash
// runs on it, so a flash that starts while an earlier one is still running
// begins from, and returns to, that rest colour instead of a mid-flash one.
//
// Prepare(root) makes ahead what a flash of root needs: the own material
// instances and a record for each (the ride does it for its bicycle when it
// starts), so that the flash of a trap hit copies no material and grows no
// list. The blinker keeps its lists and the records its tweens read, and
// reuses them. Its running flashes are stopped when it goes.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/color.h"
#include "platform/tween/tween.h"

namespace ks
{
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace ks

class Blinker
{
public:
    struct Flash
    {
        int blinks = 1;
        ks::Color color = ks::Colors::WHITE;  // the emission colour at a flash's peak
        float blinkTime = 0.1f;               // seconds from rest to peak
    };

    Blinker() = default;
    Blinker(const Blinker&) = delete;
    Blinker& operator=(const Blinker&) = delete;
    ~Blinker();

    void Start(ks::SceneObject& root, const Flash& flash);

    void Prepare(ks::SceneObject& root);

private:
    // One material's flash. Its tween's getter and setter hold a pointer to
    // it, which stays put while the record is reused.
    struct Running
    {
        std::weak_ptr<ks::Material> material;
        ks::Color rest;
        ks::Tween tween;
        bool InUse() const { return tween.IsActive() && !material.expired(); }
    };

    // A record whose flash has ended, or a new one.
    Running& FreeRecord();

    std::vector<std::unique_ptr<Running>> running;
    std::vector<ks::MeshRenderer*> renderers;
};
