// SkinWearer: dresses the thief in the worn outfit and the bicycle he rides
// in the worn paint, in both stages. One sits in the "Main" scene.
//
// Every frame it reads "CurrentSkin" and looks for the thief and for the
// bicycle he sits on (the thief rides as a child of his bicycle); whatever
// changed since the last frame is dressed again, so an item bought or
// equipped in the shop is worn from the next frame on, and a bicycle is
// painted the moment he gets on it. A stored name the catalogue does not
// know is worn as the default look, with one log line per name and run:
//     Skins: "Old Hat" in CurrentSkin is not in the catalogue; the default look is worn
// Without a catalogue or a thief stage it does nothing. When it first
// dresses, it makes the own materials that painting any of the stage's
// bicycles sets (PrepareSkin), so that the thief getting on one copies none.
#pragma once

#include <string>

#include "game/skin_catalogue.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class SkinWearer : public ks::Component
{
public:
    // The thief's scene object and the bicycle's he rides now, or null.
    ks::SceneObject* Thief() const { return thief.Get(); }
    ks::SceneObject* RiddenBicycle() const { return bicycle.Get(); }

private:
    void Update() override;
    ks::SceneObject* FindThief();
    void PrepareBicycles(const SkinCatalogue& catalogue);

    ks::Ref<ks::Component> stage;
    ks::Ref<ks::SceneObject> thief;
    ks::Ref<ks::SceneObject> bicycle;
    std::string worn;
    bool dressed = false;
};

void Describe(ks::Fields<SkinWearer>& f);
