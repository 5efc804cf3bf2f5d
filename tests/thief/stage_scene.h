// The "Stage" object of a thief scene, as scene text, for tests that write
// their own thief scene: the stage root wired to "Camera Rig" and
// "Controller", with the real search-and-steal controller ("Stage/Game"),
// Stealing and NearHighLevelBicycle as children, and the components a test
// chooses for "Stage/Run Away" and "Stage/Arresting".
//
//     const std::string scene = R"({"objects": [)" +
//         thief_testing::StageObject(R"({"type": "RunAway"})", R"({"type": "Arresting"})") +
//         R"(, {"name": "Camera Rig", "components": [{"type": "PlayerFollower"}]}, ...]})";
#pragma once

#include <string>
#include <string_view>

namespace thief_testing
{

// runAway and arresting are the component entries of those two children.
std::string StageObject(std::string_view runAway, std::string_view arresting);

}  // namespace thief_testing
