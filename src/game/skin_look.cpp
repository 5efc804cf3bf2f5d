/*
 * Dresses a model in a skin item, or strips it back when the item is null. WearSkin first removes
 * the parts of the last item, then sets colours on the renderers the catalogue can recolour, then
 * adds the new parts, marked by a name prefix that the next removal and Recoloured look for.
 * PrepareSkin asks for those renderers' own materials ahead of the first wearing. FindInHierarchy
 * resolves a part's anchor by name.
 */
#include "game/skin_look.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/instantiate.h"
#include "platform/rendering/mesh_renderer.h"

namespace
{

const std::string& MaterialName(const ks::MeshRenderer& renderer)
{
    return renderer.material ? renderer.material->name : renderer.SharedMaterial()->Name();
}

bool Colours(const SkinItem& item, const std::string& material)
{
    return std::ranges::any_of(item.Colors,
                               [&](const SkinColor& colour) { return colour.Material == material; });
}

// The renderers of model, inactive ones too, whose material some item of
// kind (or item itself) recolours, added parts left out, in a list kept from
// one wearing to the next: a bicycle painted as the thief gets on it builds
// no list.
const std::vector<ks::MeshRenderer*>& Recoloured(ks::SceneObject& model, SkinKind kind,
                                                 const SkinItem* item,
                                                 const SkinCatalogue& catalogue)
{
    // Shared by all calls: the next call overwrites the list an earlier one returned, so callers
    // must finish with it first, and use must stay on one thread.
    static std::vector<ks::MeshRenderer*> renderers;
    model.GetComponentsInChildren(renderers, true);
    std::erase_if(renderers,
                  [&](const ks::MeshRenderer* renderer)
                  {
                      if (renderer->GetObject().Name().starts_with(SKIN_PART_PREFIX))
                      {
                          return true;
                      }
                      const std::string& name = MaterialName(*renderer);
                      if (item != nullptr && Colours(*item, name))
                      {
                          return false;
                      }
                      // Counts every item of the kind, not just the one worn, so that materials
                      // the previous item coloured are visited and set back too.
                      return std::ranges::none_of(catalogue.Items,
                                                  [&](const SkinItem& each)
                                                  { return each.Kind == kind && Colours(each, name); });
                  });
    return renderers;
}

void RemoveParts(ks::SceneObject& object)
{
    ks::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        ks::SceneObject& child = transform.GetChild(i).GetObject();
        if (child.Name().starts_with(SKIN_PART_PREFIX))
        {
            // The index moves on past the child, which relies on Destroy leaving it in the list
            // until destruction is flushed.
            ks::Destroy(child);
            continue;
        }
        RemoveParts(child);
    }
}

}  // namespace

void PrepareSkin(ks::SceneObject& model, SkinKind kind, const SkinCatalogue& catalogue)
{
    for (ks::MeshRenderer* renderer : Recoloured(model, kind, nullptr, catalogue))
    {
        renderer->OwnMaterial();
    }
}

ks::SceneObject* FindInHierarchy(ks::SceneObject& root, std::string_view name)
{
    // Depth first, root included: of several objects with the name, the first in child order is
    // taken.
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
    RemoveParts(model);
    for (ks::MeshRenderer* renderer : Recoloured(model, kind, item, catalogue))
    {
        const std::string_view name = MaterialName(*renderer);
        // Starts from the source colour, so a material the item does not name, or each one when
        // item is null, loses the last item's colour. If the item lists a material twice, the
        // later entry wins.
        ks::Color colour = renderer->material ? renderer->material->baseColor
                                              : renderer->SharedMaterial()->BaseColor();
        if (item != nullptr)
        {
            for (const SkinColor& wanted : item->Colors)
            {
                if (wanted.Material == name)
                {
                    colour = wanted.Color;
                }
            }
        }
        renderer->OwnMaterial()->SetColor(ks::Material::BASE_COLOR, colour);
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
            // The prefix is how RemoveParts finds this part again; without it the part would stay
            // on under the next skin.
            made->SetName(std::string(SKIN_PART_PREFIX) + part.Template.Path());
        }
    }
}
