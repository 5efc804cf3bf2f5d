// Wearing a skin: recolouring a model's named materials and adding the
// item's parts. Used on the thief, on the bicycle he rides and on the shop's
// preview copies of both.
//
//     WearSkin(thief, SkinKind::Outfit, shop.Worn().Outfit, catalogue);
//     WearSkin(thief, SkinKind::Outfit, nullptr, catalogue);   // his own look again
//
// Wearing first takes the model back to its own look: every material that
// an item of that kind recolours returns to its authored colour, and the
// parts an earlier item added go. The colours are set on each renderer's own
// material instance, so models that share a material are dressed one by one.
#pragma once

#include <string_view>

#include "game/skin_catalogue.h"
#include "platform/engine/scene_object.h"

// Added parts are named "Skin Part <template path>", so a later wearing
// finds and removes them.
inline constexpr std::string_view SKIN_PART_PREFIX = "Skin Part ";

void WearSkin(ks::SceneObject& model, SkinKind kind, const SkinItem* item,
              const SkinCatalogue& catalogue);

// Makes ahead the own material instances that wearing an item of kind on
// model sets its colours on, so that the wearing itself copies none (the
// thief stage's bicycles, painted only as the thief gets on one).
void PrepareSkin(ks::SceneObject& model, SkinKind kind, const SkinCatalogue& catalogue);

// The first object named name in the hierarchy below root (root included),
// depth first, inactive ones too; null when there is none.
ks::SceneObject* FindInHierarchy(ks::SceneObject& root, std::string_view name);
