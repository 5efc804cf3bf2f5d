/*
 * Polls the game state and dresses models only on a difference. Update compares the stored text,
 * the thief and the bicycle above him with what it remembered from its last dressing, and returns
 * early when all three match. Otherwise it parses the text, dresses whichever model is affected
 * and remembers the new state. FindThief has to run before PrepareBicycles, which relies on the
 * stage reference it caches and does no search itself.
 */
#include "game/skin_wearer.h"

#include <set>
#include <vector>

#include "game/player_data.h"
#include "game/skin_look.h"
#include "game/skin_shop.h"
#include "game/stage_finder.h"
#include "game/thief_stage.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "thief/bicycle.h"

namespace
{

// The names already reported this run: a scene reload makes a new wearer,
// and the player needs to hear of a lost item once, not at every level.
std::set<std::string>& Reported()
{
    static std::set<std::string> names;
    return names;
}

// Climbs from the rider's parent, so the rider himself is not tested, and returns the nearest
// ancestor with a Bicycle component; null means he is on foot.
ks::SceneObject* BicycleUnder(ks::SceneObject& rider)
{
    for (ks::Transform* up = rider.GetTransform().Parent(); up != nullptr; up = up->Parent())
    {
        if (up->GetObject().GetComponent<Thief::Bicycle>() != nullptr)
        {
            return &up->GetObject();
        }
    }
    return nullptr;
}

// Falls back to root itself when nothing below it has the model's name, so the caller always has
// an object to dress.
ks::SceneObject& ModelOf(ks::SceneObject& root, const std::string& model)
{
    ks::SceneObject* found = FindInHierarchy(root, model);
    return found != nullptr ? *found : root;
}

}  // namespace

ks::SceneObject* SkinWearer::FindThief()
{
    // The reference holds a plain component, so the interface is reached by a cast. Null leads to
    // a new search, which repeats on each call until a stage is found.
    auto* found = dynamic_cast<ThiefStage*>(stage.Get());
    if (found == nullptr)
    {
        // Looked up once: walking every component each frame is not free.
        found = FindFirstImplementing<ThiefStage>();
        stage = dynamic_cast<ks::Component*>(found);
    }
    return found != nullptr ? &found->PlayerObject() : nullptr;
}

void SkinWearer::PrepareBicycles(const SkinCatalogue& catalogue)
{
    auto* found = dynamic_cast<ThiefStage*>(stage.Get());
    if (found == nullptr)
    {
        return;
    }
    for (Thief::Bicycle* standing : found->Bicycles())
    {
        PrepareSkin(ModelOf(standing->GetObject(), catalogue.BicycleModel), SkinKind::Paint,
                    catalogue);
    }
}

void SkinWearer::Update()
{
    const SkinCatalogue* catalogue = SkinCatalogue::TryInstance();
    if (catalogue == nullptr)
    {
        return;
    }
    ks::SceneObject* nowThief = FindThief();
    ks::SceneObject* nowBicycle = nowThief != nullptr ? BicycleUnder(*nowThief) : nullptr;
    const std::string stored = PlayerData::Instance().CurrentSkin();
    // The dressed flag covers the first pass: worn starts empty, so an empty stored text would
    // otherwise look already applied.
    const bool changed = !dressed || stored != worn;
    if (!changed && nowThief == thief.Get() && nowBicycle == bicycle.Get())
    {
        return;
    }
    if (!dressed)
    {
        PrepareBicycles(*catalogue);
    }
    std::vector<std::string> unknown;
    const WornSkins skins = ReadWorn(stored, *catalogue, &unknown);
    for (const std::string& name : unknown)
    {
        if (Reported().insert(name).second)
        {
            ks::Debug::Log("Skins: \"" + name +
                           "\" in CurrentSkin is not in the catalogue; the default look is worn");
        }
    }
    // Each is dressed on its model only: the thief sits inside the
    // bicycle's hierarchy, and the paint must not reach him.
    if (nowThief != nullptr && (changed || nowThief != thief.Get()))
    {
        WearSkin(ModelOf(*nowThief, catalogue->FigureModel), SkinKind::Outfit, skins.Outfit,
                 *catalogue);
    }
    if (nowBicycle != nullptr && (changed || nowBicycle != bicycle.Get()))
    {
        WearSkin(ModelOf(*nowBicycle, catalogue->BicycleModel), SkinKind::Paint, skins.Paint,
                 *catalogue);
    }
    // Null is remembered too: after the thief gets off, mounting the same bicycle again differs
    // from the remembered null and paints it anew.
    thief = nowThief;
    bicycle = nowBicycle;
    worn = stored;
    dressed = true;
}

void Describe(ks::Fields<SkinWearer>&)
{
}

namespace
{
const ks::ComponentType<SkinWearer> SKIN_WEARER_COMPONENT("SkinWearer");
}
