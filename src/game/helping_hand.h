// HelpingHand: a hand for a player who keeps failing. After HELP_AFTER_FAILS
// failed attempts in a row on a level ("LoseStrick"), the next attempt opens
// with an offer the player takes or refuses:
// - starting in the thief stage: the policemen's vision cones reach
//   coneScale of their length for this attempt;
// - starting straight in the runner stage (a retry after a loss there): the
//   first trap on the road ahead is cleared away for this attempt.
// The offer comes once a streak: the attempt after it starts at a longer
// streak, and only a win (which sets the streak back to 0) makes room for
// the next. While it is up the game is held as behind the pause screen
// (ks::Application::Hold: nothing moves, the sounds hold, only the interface
// takes taps) and the objects of hideWhileOffered are hidden.
//
// One sits in the "Main" scene; the offer panel's two buttons call Take and
// Refuse.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/text.h"

class HelpingHand : public ks::Component
{
public:
    static constexpr int HELP_AFTER_FAILS = 3;

    // Which help an offer brings.
    enum class Help
    {
        None,
        ShorterCones,
        FirstTrapCleared,
    };

    ks::Ref<ks::SceneObject> offer;  // the panel, inactive until an offer
    ks::Ref<ks::Text> offerText;     // says what the help is
    std::string conesText = "SHORTER POLICE CONES\nTHIS TIME";
    std::string trapText = "THE FIRST TRAP CLEARED\nTHIS TIME";
    float coneScale = 0.7f;
    std::vector<ks::Ref<ks::SceneObject>> hideWhileOffered;

    // Whether an attempt that starts at this streak brings an offer.
    static bool IsDue(int loseStreak) { return loseStreak == HELP_AFTER_FAILS; }

    // The help on offer now; None when no offer is up.
    Help Offered() const { return offered; }
    // The help taken in this attempt, None until then.
    Help Taken() const { return taken; }

    void Take();
    void Refuse();

private:
    void Update() override;
    void OnDestroy() override;
    void Show(Help help);
    void Close();
    void ShortenCones() const;
    void ClearFirstTrap() const;

    bool decided = false;  // this attempt's offer was made or found not due
    Help offered = Help::None;
    Help taken = Help::None;
    std::vector<ks::Ref<ks::SceneObject>> hidden;
};

void Describe(ks::Fields<HelpingHand>& f);
