/*
 * Looks up items of the skin catalogue and names its fields for the asset file. Find and OfKind
 * hand out pointers into Items itself, not copies, so they hold only while that list is neither
 * changed nor destroyed. The kind of an item decides which template and model its names refer to.
 */
#include "game/skin_catalogue.h"

#include "platform/engine/resources.h"

const SkinItem* SkinCatalogue::Find(std::string_view name) const
{
    for (const SkinItem& item : Items)
    {
        // Exact match, case included; of two items with one name the first wins.
        if (item.Name == name)
        {
            return &item;
        }
    }
    return nullptr;
}

std::vector<const SkinItem*> SkinCatalogue::OfKind(SkinKind kind) const
{
    std::vector<const SkinItem*> items;
    for (const SkinItem& item : Items)
    {
        if (item.Kind == kind)
        {
            items.push_back(&item);
        }
    }
    return items;
}

const std::string& SkinCatalogue::TemplateFor(SkinKind kind) const
{
    // Any kind but Outfit takes the bicycle's side, so a new SkinKind needs its own case here and
    // in ModelFor.
    return kind == SkinKind::Outfit ? FigureTemplate : BicycleTemplate;
}

const std::string& SkinCatalogue::ModelFor(SkinKind kind) const
{
    return kind == SkinKind::Outfit ? FigureModel : BicycleModel;
}

void Describe(ks::Fields<SkinColor>& f)
{
    f.Field("Material", &SkinColor::Material);
    f.Field("Color", &SkinColor::Color);
}

void Describe(ks::Fields<SkinPart>& f)
{
    f.Field("Template", &SkinPart::Template);
    f.Field("Anchor", &SkinPart::Anchor);
}

void Describe(ks::Fields<SkinItem>& f)
{
    f.Field("Name", &SkinItem::Name);
    f.Field("Title", &SkinItem::Title);
    f.Field("Kind", &SkinItem::Kind);
    f.Field("Price", &SkinItem::Price);
    f.Field("Colors", &SkinItem::Colors);
    f.Field("Parts", &SkinItem::Parts);
}

void Describe(ks::Fields<SkinCatalogue>& f)
{
    f.Field("FigureTemplate", &SkinCatalogue::FigureTemplate);
    f.Field("FigureModel", &SkinCatalogue::FigureModel);
    f.Field("BicycleTemplate", &SkinCatalogue::BicycleTemplate);
    f.Field("BicycleModel", &SkinCatalogue::BicycleModel);
    f.Field("Items", &SkinCatalogue::Items);
}

namespace
{
const ks::AssetType<SkinCatalogue> SKIN_CATALOGUE_ASSET("SkinCatalogue");
}
