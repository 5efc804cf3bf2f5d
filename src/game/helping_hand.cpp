/*
 * Decides once for each component whether the attempt opens with an offer, and carries that offer
 * through to its end. Update waits for a playing state and calls Show, which hides the listed
 * objects, opens the panel and holds the game. Take and Refuse both end in Close, which undoes
 * those three steps. The field offered ties them together: while it is not None a hold is out that
 * somebody must release.
 */
#include "game/helping_hand.h"

#include <limits>

#include "actors/field_of_view.h"
#include "game/game_root.h"
#include "game/player_data.h"
#include "hazards/trap.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "runner/runner_root.h"

void HelpingHand::Update()
{
    if (decided)
    {
        return;
    }
    const GameRoot* root = ks::FindFirstOfType<GameRoot>();
    const GameRoot::States state =
        root != nullptr ? root->CurrentState() : GameRoot::States::Default;
    // The level start has counted the attempt by now, and the stage it
    // starts in is known.
    if (state != GameRoot::States::Thief && state != GameRoot::States::Runner)
    {
        return;
    }
    // Set whether or not help is due, so a streak that changes during the attempt cannot open an
    // offer halfway through it.
    decided = true;
    if (IsDue(PlayerData::Instance().LoseStrick()))
    {
        Show(state == GameRoot::States::Thief ? Help::ShorterCones : Help::FirstTrapCleared);
    }
}

void HelpingHand::Show(Help help)
{
    offered = help;
    hidden.clear();
    for (const ks::Ref<ks::SceneObject>& object : hideWhileOffered)
    {
        // Objects already inactive are not remembered, so Close will not switch on something that
        // was off before the offer.
        if (object && object->ActiveSelf())
        {
            object->SetActive(false);
            hidden.push_back(object);
        }
    }
    if (offerText)
    {
        offerText->text = help == Help::ShorterCones ? conesText : trapText;
    }
    if (offer)
    {
        offer->SetActive(true);
    }
    // The game waits as behind the pause screen: nothing moves, the sounds
    // hold, and only the interface takes taps.
    ks::Application::Hold(*this);
    ks::Debug::Log("Helping hand: offered after " +
                   std::to_string(PlayerData::Instance().LoseStrick()) + " failed attempts");
}

void HelpingHand::Take()
{
    // A second tap must not apply the help again: two cuts at 0.7 would leave the cones at 0.49 of
    // their length.
    if (offered == Help::None)
    {
        return;
    }
    taken = offered;
    if (taken == Help::ShorterCones)
    {
        ShortenCones();
    }
    else
    {
        ClearFirstTrap();
    }
    Close();
}

void HelpingHand::Refuse()
{
    if (offered != Help::None)
    {
        Close();
    }
}

void HelpingHand::Close()
{
    offered = Help::None;
    if (offer)
    {
        offer->SetActive(false);
    }
    for (const ks::Ref<ks::SceneObject>& object : hidden)
    {
        if (object)
        {
            object->SetActive(true);
        }
    }
    hidden.clear();
    ks::Application::Release(*this);
}

// If the component goes while an offer is up, Close has not run and the hold would outlive its
// owner. After Close offered is None, so the hold is not released twice.
void HelpingHand::OnDestroy()
{
    if (offered != Help::None)
    {
        ks::Application::Release(*this);
    }
}

void HelpingHand::ShortenCones() const
{
    // The cones are the level's own objects: the next attempt reloads them
    // at their authored length.
    for (FieldOfView* cone : ks::FindAllOfType<FieldOfView>(true))
    {
        cone->viewRadius *= coneScale;
        cone->viewRadiusPeripheralVision *= coneScale;
    }
}

// Looks for the smallest z beyond the bicycle, so the order of Traps does not matter: with the
// bicycle at 0 and traps at 40, -5 and 25, the one at 25 goes. With no runner, bicycle or trap
// ahead nothing changes, though Take has already recorded the help as taken.
void HelpingHand::ClearFirstTrap() const
{
    const Runner::RunnerRoot* runner = ks::FindFirstOfType<Runner::RunnerRoot>();
    const Thief::Bicycle* bicycle = runner != nullptr ? runner->Bicycle() : nullptr;
    if (bicycle == nullptr)
    {
        return;
    }
    const float from = bicycle->GetTransform().Position().z;
    Trap* first = nullptr;
    float firstZ = std::numeric_limits<float>::max();
    for (const ks::Ref<Trap>& trap : runner->Traps())
    {
        if (!trap)
        {
            continue;
        }
        const float z = trap->GetTransform().Position().z;
        if (z > from && z < firstZ)
        {
            first = trap.Get();
            firstZ = z;
        }
    }
    // A trap gone from the scene is skipped by the ride.
    if (first != nullptr)
    {
        ks::Destroy(first->GetObject());
    }
}

void Describe(ks::Fields<HelpingHand>& f)
{
    f.Field("offer", &HelpingHand::offer);
    f.Field("offerText", &HelpingHand::offerText);
    f.Field("conesText", &HelpingHand::conesText);
    f.Field("trapText", &HelpingHand::trapText);
    f.Field("coneScale", &HelpingHand::coneScale, {.min = 0.05, .max = 1.0});
    f.Field("hideWhileOffered", &HelpingHand::hideWhileOffered);
    f.Operation("Take", &HelpingHand::Take);
    f.Operation("Refuse", &HelpingHand::Refuse);
}

namespace
{
const ks::ComponentType<HelpingHand> HELPING_HAND_COMPONENT("HelpingHand");
}
