// The thief stage under test, inside the real game shell: "Main" holds a
// game root, the level's runner scene a stand-in runner stage, and the
// thief scene the stage root with the real search-and-steal controller,
// Stealing and NearHighLevelBicycle, stand-ins for the run-away and arrest
// sequences (they record what they are handed and report when told), the
// thief with his trigger volume, two policemen ("Cop A" before "Cop B") and
// two bicycles, "Red" (level 1, 10 experience, zone radius 1 at (4, 0, 0))
// and "Blue" (level 3, zone radius 1 at (-4, 0, 0)).
//
// CatchTime is 2 s and the stealing countdown 2 s. The thief stands at the
// origin, out of every zone; Walk puts him somewhere, and the next frame's
// collision step reports his volume's contacts.
#pragma once

#include <memory>
#include <string>

#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "game/shell_fixture.h"
#include "game/stand_in_controller.h"
#include "statemachine/state_controller.h"
#include "thief/bicycle.h"
#include "thief/thief_game.h"
#include "thief/thief_stage_root.h"

namespace thief_testing
{

// The thief scene the fixture writes; a test may write a variant of it
// before the level starts.
extern const std::string THIEF_STAGE_SCENE;

class ThiefStageFixture : public shell_test::ShellFixture
{
protected:
    ThiefStageFixture();

    // Loads the level and runs until the game root has entered the stage.
    void StartLevel();

    Thief::ThiefStageRoot& Root() { return Thief::ThiefStageRoot::Instance(); }
    Thief::ThiefGame& Game();
    shell_test::StandInController& RunAwayStandIn();
    shell_test::StandInController& ArrestingStandIn();
    shell_test::FakeRunnerStage& RunnerStage();
    ThiefPlayer& Thief();
    Policeman& Cop(const char* name);
    Thief::Bicycle& Bike(const char* name);

    // Moves the thief to a point and runs one frame.
    void Walk(glm::vec3 position);
    // Reports that the policeman's cone sees the thief (or not), as the cone's
    // scan does through the thief.
    void Seen(Policeman& cop, bool seen);
};

}  // namespace thief_testing
