/*
 * Sets up the ground on which the trap tests run and builds their bicycle, police pack and
 * template copies. SetUp gives a test its own assets folder, where the game's animations and
 * templates sit beside settings with fixed values, and must run before the helpers load anything.
 * MakeBicycle hands the bicycle to the traps by entering the runner root with it.
 */
#include "trap_fixture.h"

#include <filesystem>

#include "hazards/police_follower.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/transform.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/mesh_renderer.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"

namespace traps_testing
{
namespace
{

constexpr const char* SETTINGS = R"({"type": "GameSettings", "fields": {"TrappedSettings": {
  "Blinks": 3, "BlinkColor": [1, 0, 0, 1], "BlinkTime": 0.1,
  "JumpLength": 6, "JumpPower": 2, "JumpDuration": 1, "RotateTime": 0.5,
  "ShakeDuration": 0.3, "ShakeAmplitude": 0.5, "ShakeFrequrency": 10}}})";

}  // namespace

void TrapFixture::SetUp()
{
    assets.Write("resources/GameSettings.asset", SETTINGS);
    const std::filesystem::path shipped(KICKSTAND_ASSETS_DIR);
    // Copies the files directly inside animations; templates needs the recursive option because
    // its files lie in subfolders such as traps/parts. A copy that fails throws, which fails the
    // test during set-up.
    std::filesystem::copy(shipped / "animations", assets.Path() / "animations");
    std::filesystem::copy(shipped / "templates", assets.Path() / "templates",
                          std::filesystem::copy_options::recursive);
    ks::Resources::SetRoot(assets.Path());
}

ks::SceneObject& TrapFixture::Make(std::string_view path)
{
    std::string error;
    const ks::Template source = ks::Template::Load(path, error);
    EXPECT_TRUE(source) << error;
    ks::SceneObject* made = source ? ks::Instantiate(source) : nullptr;
    EXPECT_NE(made, nullptr) << path;
    // Callers get a reference in any case: after a failure it is an empty placeholder object, so
    // the test goes on with the failure recorded.
    return made != nullptr ? *made : ks::SceneObject::Create("Missing");
}

ks::Transform& TrapFixture::MakeBicycle(const glm::vec3& position, PoliceFollower* pack,
                                        const ks::Color& startEmission)
{
    ks::SceneObject& bike = ks::SceneObject::Create({.name = "Bicycle", .localPosition = position});
    auto data = std::make_shared<Runner::RunnerRoot::EnterData>();
    data->Bicycle = &bike.AddComponent<Thief::Bicycle>();
    ks::SceneObject& frame =
        ks::SceneObject::Create({.name = "Frame", .parent = &bike.GetTransform()});
    frame.AddComponent<ks::MeshFilter>();
    frame.AddComponent<ks::MeshRenderer>().SetSharedMaterial(std::make_shared<ks::Material>(
        ks::MaterialDesc{.name = "Paint", .emissionColor = startEmission}));
    // Later calls reuse the root and enter it again with the new bicycle, so a test can build
    // several in turn.
    if (runnerRoot == nullptr)
    {
        runnerRoot = &ks::SceneObject::Create("Runner Root").AddComponent<Runner::RunnerRoot>();
    }
    // Set before OnEntered and on each call, so a call without a pack also clears the one given
    // earlier.
    runnerRoot->policeFollower = pack;
    ks::LogCapture rootLines;  // its machine's and progress bar's lines
    runnerRoot->OnEntered(data);
    return bike.GetTransform();
}

PoliceFollower& TrapFixture::MakePack()
{
    auto& pack = ks::SceneObject::Create("Police").AddComponent<PoliceFollower>();
    std::string error;
    pack.policemanTemplate =
        ks::Template::Load("templates/police/RunningPoliceman.template", error);
    EXPECT_TRUE(pack.policemanTemplate) << error;
    return pack;
}

}  // namespace traps_testing
