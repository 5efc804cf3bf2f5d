// The catalogue's own checks for `--validate`: what loading the asset cannot
// see. Every item has a name that is not empty, holds no "," (the store
// joins names with it) and no other item has; a price above 0; colours for
// materials its model has; parts with a template and an anchor its model
// has. The models themselves (FigureTemplate with FigureModel,
// BicycleTemplate with BicycleModel) must exist.
//
//     for (const std::string& fault : CheckSkinCatalogues()) { ... }
//
// Each fault is one line naming the file, the item and the field:
//     assets/resources/SkinCatalogue.asset: item "Red Hoodie": field "Price": must be above 0, got 0
// It checks every SkinCatalogue asset of the current resource store; a file
// that does not load at all is the store's fault to report, not this.
#pragma once

#include <string>
#include <vector>

#include "game/skin_catalogue.h"

std::vector<std::string> CheckSkinCatalogues();
// The faults of one catalogue; file is how the messages name it.
std::vector<std::string> CheckSkinCatalogue(const SkinCatalogue& catalogue,
                                            const std::string& file);
