/*
 * Builds the stage's scene text by splicing two caller strings, unparsed and unchecked, into one
 * fixed JSON object whose state references are paths starting at "Stage".
 */
#include "stage_scene.h"

namespace thief_testing
{

std::string StageObject(std::string_view runAway, std::string_view arresting)
{
    // Each argument lands between a component array's brackets, so it may hold several
    // comma-separated entries but must not bring brackets of its own.
    return R"({"name": "Stage", "components": [{"type": "ThiefStageRoot", "fields": {
     "playerFollower": "Camera Rig", "controller": "Controller", "gameState": "Stage/Game",
     "runAwayState": "Stage/Run Away", "arrestingState": "Stage/Arresting"}}],
   "children": [
     {"name": "Game", "components": [{"type": "ThiefGame", "fields": {
        "stealingState": "Stage/Stealing", "nearHighLevelBicycleState": "Stage/Notice"}}]},
     {"name": "Stealing", "components": [{"type": "Stealing"}]},
     {"name": "Notice", "components": [{"type": "NearHighLevelBicycle"}]},
     {"name": "Run Away", "components": [)" +
           std::string(runAway) + R"(]},
     {"name": "Arresting", "components": [)" +
           std::string(arresting) + "]}]}";
}

}  // namespace thief_testing
