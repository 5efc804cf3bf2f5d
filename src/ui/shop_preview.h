// ShopPreview: the shop's turning model. It copies the live thief's figure
// (or a bicycle's frame) into the world, dresses the copy in the item on
// show, and keeps it turning in front of the main camera, over the middle of
// the `window` rectangle: the part of the shop screen the interface leaves
// clear, so the world and the copy show through.
//
//     preview->Show(SkinKind::Outfit, catalogue.Find("Street Cap"));
//     preview->Show(SkinKind::Paint, nullptr);   // a bicycle in its own paint
//
// The copy is made from the models the catalogue names (FigureModel on the
// thief stage's player object, BicycleModel on the first bicycle of the
// stage), holds only what draws, stands in the pose the model's template
// authors (not in the one its animation left it in), and goes when the
// preview is disabled (the shop closing). It turns on unscaled time, so a paused game still shows it.
#pragma once

#include "game/skin_catalogue.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/rect_transform.h"

namespace UI
{

class ShopPreview : public ks::Component
{
public:
    ks::Ref<ks::RectTransform> window;
    float turnSpeed = 60.0f;  // degrees per second
    float fill = 0.8f;        // of the window's height the model spans
    float figureSize = 1.9f;  // world units the figure spans
    float bicycleSize = 1.8f;

    // Shows the model of kind wearing item (null: its own look).
    void Show(SkinKind kind, const SkinItem* item);
    // The copy on show, or null.
    ks::SceneObject* Model() const { return model.Get(); }

private:
    void LateUpdate() override;
    void OnDisable() override;
    void Drop();
    ks::SceneObject* MakeCopy(SkinKind kind);

    ks::Ref<ks::SceneObject> model;
    SkinKind shownKind = SkinKind::Outfit;
    glm::vec3 centreOffset{0.0f};  // from the copy's root to the middle of what it draws
    float angle = 0.0f;
};

void Describe(ks::Fields<ShopPreview>& f);

}  // namespace UI
