#include "game/skin_look.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/instantiate.h"
#include "platform/rendering/mesh_renderer.h"

namespace
{

std::string MaterialName(const ks::MeshRenderer& renderer)
{
    return renderer.material ? renderer.material->name : renderer.SharedMaterial()->Name();
}

void RemoveParts(ks::SceneObject& object)
{
    ks::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        ks::SceneObject& child = transform.GetChild(i).GetObject();
        if (child.Name().starts_with(SKIN_PART_PREFIX))
        {
            ks::Destroy(child);
            continue;
        }
        RemoveParts(child);
    }
}

}  // namespace

ks::SceneObject* FindInHierarchy(ks::SceneObject& root, std::string_view name)
{
    if (root.Name() == name)
    {
        return &root;
    }
    ks::Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        if (ks::SceneObject* found = FindInHierarchy(transform.GetChild(i).GetObject(), name))
        {
            return found;
        }
    }
    return nullptr;
}

void WearSkin(ks::SceneObject& model, SkinKind kind, const SkinItem* item,
              const SkinCatalogue& catalogue)
{
    std::vector<std::string> dressed;
    for (const SkinItem* each : catalogue.OfKind(kind))
    {
        for (const SkinColor& colour : each->Colors)
        {
            dressed.push_back(colour.Material);
        }
    }
    RemoveParts(model);
    for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(model, true))
    {
        if (renderer->GetObject().Name().starts_with(SKIN_PART_PREFIX))
        {
            continue;
        }
        const std::string name = MaterialName(*renderer);
        ks::Color colour = renderer->material ? renderer->material->baseColor
                                              : renderer->SharedMaterial()->BaseColor();
        bool recoloured = std::find(dressed.begin(), dressed.end(), name) != dressed.end();
        if (item != nullptr)
        {
            for (const SkinColor& wanted : item->Colors)
            {
                if (wanted.Material == name)
                {
                    colour = wanted.Color;
                    recoloured = true;
                }
            }
        }
        if (recoloured)
        {
            renderer->OwnMaterial()->SetColor(ks::Material::BASE_COLOR, colour);
        }
    }
    if (item == nullptr)
    {
        return;
    }
    for (const SkinPart& part : item->Parts)
    {
        ks::SceneObject* anchor = FindInHierarchy(model, part.Anchor);
        if (anchor == nullptr || !part.Template)
        {
            continue;  // a catalogue fault, reported by the validator
        }
        if (ks::SceneObject* made = ks::Instantiate(part.Template, &anchor->GetTransform()))
        {
            made->SetName(std::string(SKIN_PART_PREFIX) + part.Template.Path());
        }
    }
}
