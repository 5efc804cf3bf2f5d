/*
 * Tests a skin catalogue against the models its items are made for. CheckSkinCatalogue builds both
 * templates in a scratch scene of its own engine, copies out their material and object names, and
 * then holds each item against the names for its kind, adding to one list of faults instead of
 * stopping at the first. CheckSkinCatalogues runs that over the assets of the resource store that
 * load as a SkinCatalogue. An empty result means no fault was found.
 */
#include "game/skin_catalogue_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/skin_look.h"
#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/rendering/mesh_renderer.h"

namespace
{

// What the items may name in one model: its material names and the names of
// the objects below the model's root.
struct ModelNames
{
    // Stays false when the template or the model object is not found, which sets a failed read
    // apart from a model without materials.
    bool built = false;
    std::set<std::string> materials;
    std::set<std::string> objects;
};

void Collect(ks::SceneObject& object, ModelNames& names)
{
    // The model object's own name goes in too, since FindInHierarchy, which resolves anchors when
    // a skin is worn, also tests the object it starts from.
    names.objects.insert(object.Name());
    for (ks::MeshRenderer* renderer : object.GetComponents<ks::MeshRenderer>())
    {
        // The same choice of name as MaterialName in skin_look.cpp; if the two differed, a colour
        // could pass here and match no renderer when worn.
        names.materials.insert(renderer->material ? renderer->material->name
                                                  : renderer->SharedMaterial()->Name());
    }
    ks::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        Collect(transform.GetChild(i).GetObject(), names);
    }
}

// Builds the template with its lifecycle held back, so nothing of the game
// runs, and reads its names.
ModelNames ReadModel(const std::string& path, const std::string& modelName, ks::Scene& scratch,
                     const std::string& where, std::vector<std::string>& faults)
{
    ModelNames names;
    std::string error;
    const ks::Template source = ks::Template::Load(path, error);
    const ks::BuildTarget held{.scene = &scratch, .deferLifecycle = true};
    // A failed load skips the build and leaves its message in error, so both failures share the
    // report below.
    ks::SceneObject* built = source ? ks::SceneFiles::BuildTemplate(source, held, error) : nullptr;
    if (built == nullptr)
    {
        faults.push_back(where + ": the model's template does not load: " + error);
        return names;
    }
    if (ks::SceneObject* model = FindInHierarchy(*built, modelName))
    {
        Collect(*model, names);
        names.built = true;
    }
    else
    {
        faults.push_back(where + ": no object \"" + modelName + "\" in " + path);
    }
    // The names were copied as strings, so they outlive the object.
    ks::Destroy(*built);
    return names;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// How a fault names an item: its name, or its place in the list when it has
// none. Appended rather than written as "#" + a temporary, which GCC 12 at -O3
// reports as a memcpy past any object's size (a false -Wstringop-overflow).
std::string ItemLabel(const SkinItem& item, std::size_t index)
{
    if (!item.Name.empty())
    {
        return Quoted(item.Name);
    }
    std::string label(1, '#');
    // Counted from 1, so a nameless first item is "#1"; the indexes in Colors[0] and Parts[0]
    // count from 0.
    label += std::to_string(index + 1);
    return label;
}

}  // namespace

std::vector<std::string> CheckSkinCatalogue(const SkinCatalogue& catalogue,
                                            const std::string& file)
{
    std::vector<std::string> faults;
    ks::Engine engine;
    ks::Scene& scratch = engine.Scenes().CreateScene("Skin Check");
    std::map<SkinKind, ModelNames> models;
    models[SkinKind::Outfit] = ReadModel(catalogue.FigureTemplate, catalogue.FigureModel, scratch,
                                         file + ": field \"FigureTemplate\"", faults);
    models[SkinKind::Paint] = ReadModel(catalogue.BicycleTemplate, catalogue.BicycleModel, scratch,
                                        file + ": field \"BicycleTemplate\"", faults);
    // Carries out the destruction ReadModel asked for; the item checks need only the copied names.
    engine.FlushDestruction();

    std::set<std::string> seen;
    for (std::size_t i = 0; i < catalogue.Items.size(); ++i)
    {
        const SkinItem& item = catalogue.Items[i];
        const std::string where = file + ": item " + ItemLabel(item, i);
        auto fault = [&](const std::string& field, const std::string& problem)
        { faults.push_back(where + ": field " + Quoted(field) + ": " + problem); };

        // One name fault at most per item. Empty names and names with a comma never reach seen,
        // and of two equal names the later item gets the fault.
        if (item.Name.empty())
        {
            fault("Name", "must not be empty");
        }
        else if (item.Name.find(',') != std::string::npos)
        {
            fault("Name", "must not hold \",\", which joins the stored names");
        }
        else if (!seen.insert(item.Name).second)
        {
            fault("Name", "another item has this name too");
        }
        if (item.Price <= 0)
        {
            fault("Price", "must be above 0, got " + std::to_string(item.Price));
        }
        const ModelNames& model = models[item.Kind];
        const std::string& modelPath = catalogue.TemplateFor(item.Kind);
        if (!model.built)
        {
            continue;  // the model's own fault is reported once, above
        }
        for (std::size_t c = 0; c < item.Colors.size(); ++c)
        {
            const std::string& material = item.Colors[c].Material;
            if (!model.materials.contains(material))
            {
                fault("Colors[" + std::to_string(c) + "].Material",
                      "no material " + Quoted(material) + " in " + modelPath);
            }
        }
        for (std::size_t p = 0; p < item.Parts.size(); ++p)
        {
            const SkinPart& part = item.Parts[p];
            const std::string field = "Parts[" + std::to_string(p) + "]";
            // Template and anchor are tested apart, so one part can give two faults.
            if (!part.Template)
            {
                fault(field + ".Template", "must name a template");
            }
            if (!model.objects.contains(part.Anchor))
            {
                fault(field + ".Anchor", "no object " + Quoted(part.Anchor) + " in " + modelPath);
            }
        }
    }
    return faults;
}

std::vector<std::string> CheckSkinCatalogues()
{
    std::vector<std::string> faults;
    ks::LogCapture quiet;  // another type's file is not this check's business
    for (const std::string& path : ks::Resources::AssetPaths())
    {
        std::string error;
        // Load gives null for an asset of another type or one that does not load, which is passed
        // over without a fault.
        if (const SkinCatalogue* catalogue = ks::Resources::Load<SkinCatalogue>(path, &error))
        {
            const std::vector<std::string> found = CheckSkinCatalogue(
                *catalogue, ks::Resources::ShownPath("resources/" + path));
            faults.insert(faults.end(), found.begin(), found.end());
        }
    }
    return faults;
}
