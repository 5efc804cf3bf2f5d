/*
 * Steps a police pack through frames of 1/60 s and checks how it forms up, chases a bicycle and
 * walks to a point. AddPolice asks for a member, taken from a reserve built ahead or made from the
 * template, and a join asked for during a chase waits until the chase ends. The tests read back
 * positions, the Run flag and the captured log. Standing members form rings, while a chase puts
 * them in pairs; both layouts are also tested directly, without a pack.
 */
#include "hazards/police_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_animation.h"
#include "hazards/chase_formation.h"
#include "hazards/jumper_policeman.h"
#include "hazards/reformation.h"
#include "platform/animation/animator.h"
#include "platform/async/waits.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "runner/runner_root.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"
#include "thief/bicycle.h"

namespace
{

// A linear closing-in curve, rings of 1 then 4, the record's defaults
// otherwise (5 to 1 units behind over 3 s at 20 units per second).
constexpr const char* SETTINGS = R"({"type": "GameSettings", "fields": {"PoliceFollowerSettings": {
  "Curve": [[0, 0, 1, 1], [1, 1, 1, 1]], "AgentsPerCircle": [1, 4]}}})";
constexpr const char* STAND = R"({"name": "Stand", "looping": true, "length": 1,
  "tracks": [{"path": "Body", "channel": "position", "keys": [[0, [0, 0, 0]]]}]})";
// No transition uses Run: the pack sets it and the tests read it back with GetAnimatorBool.
constexpr const char* CONTROLLER = R"({"name": "Cop", "defaultState": "Stand",
  "parameters": [{"name": "Run"}], "states": [{"name": "Stand", "clip": "stand.clip"}]})";
constexpr const char* COP = R"({"name": "Cop",
  "components": [{"type": "Animator", "fields": {"controller": "animations/cop.controller"}}],
  "children": [{"name": "Body"}]})";
constexpr const char* NO_ANIMATOR = R"({"name": "Statue", "children": [{"name": "Body"}]})";

// Has to match the fixture's frame time, since Ride moves the bicycle by it and frame counts such
// as 180 for a 3 s chase are worked out from it.
constexpr float DT = 1.0f / 60.0f;

class PoliceFollowerTest : public ks::testing::EngineFixture
{
protected:
    // The pack already exists here, because members are initialised before SetUp. The files are
    // written first, then the root is pointed at them, and only then can the template load by its
    // relative path.
    void SetUp() override
    {
        assets.Write("resources/GameSettings.asset", SETTINGS);
        assets.Write("animations/stand.clip", STAND);
        assets.Write("animations/cop.controller", CONTROLLER);
        assets.Write("templates/Cop.template", COP);
        assets.Write("templates/Statue.template", NO_ANIMATOR);
        ks::Resources::SetRoot(assets.Path());
        pack.policemanTemplate = Load("templates/Cop.template");
    }
    static ks::Template Load(const char* path)
    {
        std::string error;
        ks::Template loaded = ks::Template::Load(path, error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    // The runner root, entered with a bicycle at position: the one the pack
    // chases. Its stage machine runs with no controllers.
    ks::Transform& MakeBicycle(const glm::vec3& position)
    {
        ks::SceneObject& bike =
            ks::SceneObject::Create({.name = "Bicycle", .localPosition = position});
        auto data = std::make_shared<Runner::RunnerRoot::EnterData>();
        data->Bicycle = &bike.AddComponent<Thief::Bicycle>();
        ks::LogCapture rootLines;  // its machine's and progress bar's lines
        ks::SceneObject::Create("Runner Root").AddComponent<Runner::RunnerRoot>().OnEntered(data);
        return bike.GetTransform();
    }

    // Rides bike along +z at speed units per second, moved at every frame's start.
    void Ride(ks::Transform& bike, float speed)
    {
        // The script holds a reference to bike, so the bicycle must outlive the frames run
        // afterwards. At speed 6 a frame adds 6 / 60 = 0.1 units.
        runner.SetInputScript(
            [&bike, speed](std::uint64_t)
            { bike.SetPosition(bike.Position() + glm::vec3(0.0f, 0.0f, speed * DT)); });
    }

    // Picks the formation lines out of everything logged since the test began, so callers compare
    // counts or look at the tail.
    std::vector<std::string> RotateLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& text : log.Texts(ks::LogChannel::Log))
        {
            if (text.starts_with("ROTATE TO ANGLE "))
            {
                lines.push_back(text);
            }
        }
        return lines;
    }

    ks::testing::AssetFolder assets;
    // Must stay above pack, whose initialiser adds the component to this object.
    ks::SceneObject& packObject = ks::SceneObject::Create("Police Follower");
    PoliceFollower& pack = packObject.AddComponent<PoliceFollower>();
};

void ExpectAt(const glm::vec3& actual, const glm::vec3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One pack grows from 1 to 5 members, so members already standing must move as ring 1 fills. That
// ring has radius 2 and its members are spread by 360 / count, from +z toward +x: four of them
// stand at 0, 90, 180 and 270 degrees, and 90 gives (2, 0, 0).
TEST_F(PoliceFollowerTest, MembersStandInRingsOfOneThenFour)
{
    struct Case
    {
        int members;
        std::vector<glm::vec3> positions;
        std::vector<std::string> lastLines;  // the last formation's log lines
    };
    const std::vector<Case> cases = {
        {1, {{0, 0, 0}}, {}},
        {2, {{0, 0, 0}, {0, 0, 2}}, {"ROTATE TO ANGLE 0", "ROTATE TO ANGLE 0"}},
        {3,
         {{0, 0, 0}, {0, 0, 2}, {0, 0, -2}},
         {"ROTATE TO ANGLE 0", "ROTATE TO ANGLE 0", "ROTATE TO ANGLE 180"}},
        {5,
         {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}},
         {"ROTATE TO ANGLE 0", "ROTATE TO ANGLE 0", "ROTATE TO ANGLE 90", "ROTATE TO ANGLE 180",
          "ROTATE TO ANGLE 270"}},
    };
    int joined = 0;
    for (const Case& c : cases)
    {
        const std::size_t before = RotateLines().size();
        for (; joined < c.members; ++joined)
        {
            pack.AddPolice();
        }
        Frames(1);
        ASSERT_EQ(pack.Police().size(), c.positions.size());
        for (std::size_t i = 0; i < c.positions.size(); ++i)
        {
            ks::Animator* member = pack.Police()[i].Get();
            ASSERT_NE(member, nullptr);
            const std::string what =
                std::to_string(c.members) + " members, member " + std::to_string(i);
            EXPECT_EQ(member->GetTransform().Parent(), &packObject.GetTransform()) << what;
            ExpectAt(member->GetTransform().LocalPosition(), c.positions[i], what);
            EXPECT_TRUE(GetAnimatorBool(member, "Run")) << what;
        }
        const std::vector<std::string> lines = RotateLines();
        if (c.lastLines.empty())
        {
            EXPECT_EQ(lines.size(), before) << "a lone policeman logs nothing";
        }
        else
        {
            // Lines of earlier formations are still in the log, so the tail is compared. A
            // formation logs one line per member, the centre included.
            ASSERT_GE(lines.size(), c.lastLines.size());
            EXPECT_EQ(
                std::vector<std::string>(
                    lines.end() - static_cast<std::ptrdiff_t>(c.lastLines.size()), lines.end()),
                c.lastLines);
        }
    }
}

TEST_F(PoliceFollowerTest, MembersBuiltAheadJoinFirstInOrderThenFreshOnesAreMade)
{
    // One member for the getaway and one per jumper, inactive ones included.
    ks::SceneObject::Create("Jumper").AddComponent<JumperPoliceman>();
    ks::SceneObject& resting = ks::SceneObject::Create("Resting Jumper");
    resting.AddComponent<JumperPoliceman>();
    resting.SetActive(false);
    // By the end of this frame the reserve holds 1 + 2 = 3 members, which are children of the pack
    // but not yet listed in Police().
    Frames(1);
    ASSERT_EQ(pack.ReservedCount(), 3u);
    ASSERT_EQ(packObject.GetTransform().ChildCount(), 3u);
    std::vector<ks::SceneObject*> reserved;
    for (std::size_t i = 0; i < 3; ++i)
    {
        reserved.push_back(&packObject.GetTransform().GetChild(i).GetObject());
        EXPECT_FALSE(reserved.back()->ActiveSelf()) << "member " << i << " waits inactive";
    }
    EXPECT_TRUE(pack.Police().empty());

    // A member destroyed while it waits is passed over.
    ks::Destroy(*reserved[1]);
    Frames(1);
    for (int i = 0; i < 3; ++i)
    {
        pack.AddPolice();
    }
    Frames(1);
    ASSERT_EQ(pack.Police().size(), 3u);
    EXPECT_EQ(&pack.Police()[0]->GetObject(), reserved[0]);
    EXPECT_EQ(&pack.Police()[1]->GetObject(), reserved[2]);
    // The two surviving members covered the first two joins, so the third must be a new copy of
    // the template.
    ks::SceneObject& fresh = pack.Police()[2]->GetObject();
    EXPECT_NE(&fresh, reserved[0]);
    EXPECT_NE(&fresh, reserved[2]);
    EXPECT_EQ(pack.ReservedCount(), 0u);
    const std::vector<glm::vec3> ring = {{0, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    for (std::size_t i = 0; i < ring.size(); ++i)
    {
        ks::Animator* member = pack.Police()[i].Get();
        const std::string what = "member " + std::to_string(i);
        EXPECT_TRUE(member->GetObject().ActiveInHierarchy()) << what;
        EXPECT_TRUE(GetAnimatorBool(member, "Run")) << what;
        ExpectAt(member->GetTransform().LocalPosition(), ring[i], what);
    }
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

// With a spacing of 2, ring n has radius 2 * n. An entry of 0 or below places nobody but still
// uses up its radius, so {1, 0, 2} puts its pair at radius 4. In {1, -3, 3} the three stand 120
// degrees apart: 4 * sin 120 = 3.4641 and 4 * cos 120 = -2. Units left when the rings run out stay
// where they were.
TEST(ReformationTest, RingsUsedUpEmptyAndNegativeEntries)
{
    ks::Engine engine;
    ks::LogCapture log;
    struct Case
    {
        std::vector<int> agentsPerCircle;
        std::vector<glm::vec3> positions;  // from every unit at (7, 0, 7)
    };
    const glm::vec3 away{7, 0, 7};
    const std::vector<Case> cases = {
        {{1, 1}, {{0, 0, 0}, {0, 0, 2}, away, away}},
        {{1, 0, 2}, {{0, 0, 0}, {0, 0, 4}, {0, 0, -4}, away}},
        {{1, -3, 3}, {{0, 0, 0}, {0, 0, 4}, {3.4641016f, 0, -2}, {-3.4641016f, 0, -2}}},
        {{}, {away, away, away, away}},
    };
    for (const Case& c : cases)
    {
        std::vector<ks::Transform*> units;
        for (int i = 0; i < 4; ++i)
        {
            units.push_back(&ks::SceneObject::Create({.localPosition = away}).GetTransform());
        }
        Reformation(units, 2.0f, c.agentsPerCircle);
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            ExpectAt(units[i]->LocalPosition(), c.positions[i],
                     "case of " + std::to_string(c.agentsPerCircle.size()) + " rings, unit " +
                         std::to_string(i));
        }
    }
}

// Whole numbers get no decimal point, and 360 / 7 keeps just the digits its float needs. The ring
// test compares whole log lines, so it depends on this format too.
TEST(ReformationTest, AnglesAreWrittenInTheirShortestForm)
{
    EXPECT_EQ(RotateToAngleLine(0.0f), "ROTATE TO ANGLE 0");
    EXPECT_EQ(RotateToAngleLine(72.0f), "ROTATE TO ANGLE 72");
    EXPECT_EQ(RotateToAngleLine(22.5f), "ROTATE TO ANGLE 22.5");
    EXPECT_EQ(RotateToAngleLine(360.0f / 7.0f), "ROTATE TO ANGLE 51.42857");
}

// The bicycle starts 2 off the centre line and 0.5 up, so the pack's drift shows on both axes:
// from x 0 and y 0.5 to x 2 and y 0.
TEST_F(PoliceFollowerTest, AChaseClosesInFromFiveToOneBehindInThreeSeconds)
{
    ks::Transform& bike = MakeBicycle({2.0f, 0.5f, 10.0f});
    pack.AddPolice();
    pack.AddPolice();
    Frames(1);
    Ride(bike, 6.0f);

    pack.StartFollow();
    EXPECT_TRUE(pack.IsFollowing());
    // On the centre line, level with the bicycle, MaxDistance behind it; the
    // first step has already moved it one frame toward its target.
    const glm::vec3 start = packObject.GetTransform().Position();
    EXPECT_NEAR(glm::distance(start, glm::vec3(0.0f, 0.5f, 5.0f)), 0.0f, 20.0f * DT + 1e-4f);

    Frames(174);  // 2.9 s of chase
    EXPECT_TRUE(pack.IsFollowing());
    // The chase's 3 s end at 180 frames, inside the 174 + 12 = 186 allowed.
    ASSERT_TRUE(runner.RunUntil([&] { return !pack.IsFollowing(); }, 12));

    const glm::vec3 end = packObject.GetTransform().Position();
    // The frame that ends the chase moves the bicycle but not the pack, and
    // the last step before it aims at the curve one frame short of its end.
    const float behind = bike.Position().z - 6.0f * DT - end.z;
    EXPECT_NEAR(behind, 1.0f, 4.0f / 180.0f + 1e-3f);
    EXPECT_NEAR(end.x, bike.Position().x, 1e-3f) << "drifted toward the bicycle's x";
    EXPECT_NEAR(end.y, 0.0f, 1e-4f);
    // In the chase the members run beside the rider, not on his line.
    ExpectAt(pack.Police()[0]->GetTransform().Position(), end + glm::vec3(1.3f, 0.0f, 0.0f),
             "the first runs at the right of the pack");
    ExpectAt(pack.Police()[1]->GetTransform().Position(), end + glm::vec3(-1.3f, 0.0f, 0.0f),
             "the second at its left");
    for (const ks::Ref<ks::Animator>& member : pack.Police())
    {
        const ks::Transform& cop = member->GetTransform();
        const glm::vec3 toBike = glm::normalize(bike.Position() - cop.Position());
        // A dot product of 0.99 allows about 8 degrees. The bicycle is 0.5 higher than the pack,
        // so members must look up as well as sideways: turning about the vertical alone would give
        // roughly 0.96.
        EXPECT_GT(glm::dot(cop.Forward(), toBike), 0.99f) << "looks at the bicycle";
    }

    Frames(30);
    ExpectAt(packObject.GetTransform().Position(), end, "stops while the bicycle rides on");
    // The bicycle gains 30 * 0.1 = 3 units on top of the gap of about 1 left at the chase's end.
    EXPECT_GT(bike.Position().z - end.z, 3.0f);
}

// The chase's places: in pairs, right then left, each pair wider and
// further back, none within reach of the centre line ahead of two units
// behind the centre, where the camera's line to the rider runs low.
TEST(ChaseFormationTest, PairsOpenBackwardsOutOfTheRidersLine)
{
    // Slot i belongs to pair i / 2, at x = 1.3 + 0.5 * pair and z = -1.6 * pair, with x negated
    // for odd slots. Slot 5 is in pair 2, so it stands at (-2.3, 0, -3.2).
    const std::vector<glm::vec3> expected = {{1.3f, 0, 0},     {-1.3f, 0, 0},    {1.8f, 0, -1.6f},
                                             {-1.8f, 0, -1.6f}, {2.3f, 0, -3.2f}, {-2.3f, 0, -3.2f},
                                             {2.8f, 0, -4.8f}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        ExpectAt(ChaseSlot(static_cast<int>(i)), expected[i], "slot " + std::to_string(i));
    }
    for (int i = 0; i < 12; ++i)
    {
        const glm::vec3 slot = ChaseSlot(i);
        EXPECT_GE(std::abs(slot.x), 1.2f) << "slot " << i;
        for (int j = 0; j < i; ++j)
        {
            EXPECT_GT(glm::distance(slot, ChaseSlot(j)), 0.9f) << "slots " << j << " and " << i;
        }
    }
}

// No frame runs between StartFollow and the first checks, so the call itself must move the members
// to their chase places. The late join brings the rings back: three members share ring 1 at steps
// of 120 degrees, the second at 2 * sin 120 = sqrt(3) and 2 * cos 120 = -1.
TEST_F(PoliceFollowerTest, TheChasePlacesLastTheChaseAndAJoinAfterItFormsRingsAgain)
{
    MakeBicycle({0.0f, 0.0f, 10.0f});
    for (int i = 0; i < 3; ++i)
    {
        pack.AddPolice();
    }
    Frames(1);
    pack.StartFollow();
    for (std::size_t i = 0; i < 3; ++i)
    {
        ExpectAt(pack.Police()[i]->GetTransform().LocalPosition(),
                 ChaseSlot(static_cast<int>(i)), "chasing");
    }
    pack.AddPolice();  // waits for the chase's end
    ASSERT_TRUE(runner.RunUntil([&] { return pack.Police().size() == 4; }, 240));
    // Rings of 1 and 4: the centre, then three spread over ring 1.
    ExpectAt(pack.Police()[0]->GetTransform().LocalPosition(), {0, 0, 0}, "ring 0");
    ExpectAt(pack.Police()[1]->GetTransform().LocalPosition(), {0, 0, 2}, "ring 1 at 0");
    ExpectAt(pack.Police()[2]->GetTransform().LocalPosition(), {std::sqrt(3.0f), 0, -1},
             "ring 1 at 120");
}

TEST_F(PoliceFollowerTest, APolicemanAddedDuringAChaseJoinsAfterIt)
{
    MakeBicycle({0.0f, 0.0f, 10.0f});
    pack.StartFollow();
    pack.AddPolice();
    Frames(60);
    EXPECT_TRUE(pack.Police().empty());
    ASSERT_TRUE(runner.RunUntil([&] { return !pack.IsFollowing(); }, 200));
    // The join comes through a frame after the chase ends, so the pack is still empty at this
    // point.
    EXPECT_TRUE(pack.Police().empty());
    Frames(1);
    EXPECT_EQ(pack.Police().size(), 1u);
}

TEST_F(PoliceFollowerTest, MoveToPositionEndsOnArrivalAtSpeed)
{
    // The pack starts at the origin, so the way takes 30 frames. The checks at 27 and 31 frames
    // leave a little slack on both sides.
    const ks::Task<> move = pack.MoveToPosition({0.0f, 0.0f, 10.0f});
    Frames(27);  // 0.45 s: 10 units at 20 units per second take 0.5 s
    EXPECT_FALSE(move.IsCompleted());
    Frames(4);
    EXPECT_TRUE(move.IsCompleted());
    ExpectAt(packObject.GetTransform().Position(), {0.0f, 0.0f, 10.0f}, "arrived");
}

TEST_F(PoliceFollowerTest, MoveToPositionEndsAsCancelledWithItsToken)
{
    ks::CancellationSource cancel;
    bool canceled = false;
    // The coroutine gets what it needs as parameters, which are kept in its own frame, while
    // captures would live in the lambda object. Its references still need the pack and the flag to
    // outlive the task.
    auto wait = [](PoliceFollower& follower, ks::CancellationToken token, bool& out) -> ks::Task<>
    {
        try
        {
            co_await follower.MoveToPosition({0.0f, 0.0f, 10.0f}, token);
        }
        catch (const ks::OperationCanceled&)
        {
            out = true;
        }
    };
    ks::Task<> waiting = wait(pack, cancel.Token(), canceled);
    Frames(5);
    cancel.Cancel();
    // No frame runs after Cancel, so the waiting coroutine must resume and catch the exception
    // inside that call.
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(PoliceFollowerTest, AJoinPendingWhenThePackIsDestroyedEndsQuietly)
{
    MakeBicycle({0.0f, 0.0f, 10.0f});
    pack.StartFollow();
    pack.AddPolice();
    Frames(2);
    // The join is still waiting here, and 200 more frames run past the 180 of the chase. Finding
    // no Animator afterwards shows that no policeman was built for the destroyed pack.
    ks::Destroy(packObject);
    Frames(200);
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
    EXPECT_EQ(ks::FindFirstOfType<ks::Animator>(), nullptr);
}

// The default-made template acts as an unset field, while Statue loads but has no Animator. Both
// cases use one pack, so a failed join must not block the next, and no rejected copy may stay
// under the pack.
TEST_F(PoliceFollowerTest, ABrokenTemplateIsReportedAndNobodyJoins)
{
    struct Case
    {
        ks::Template source;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{},
         "object \"Police Follower\": component PoliceFollower: field \"policemanTemplate\" is not set; no "
         "policeman joins"},
        {Load("templates/Statue.template"),
         "object \"Police Follower\": component PoliceFollower: assets/templates/Statue.template has no Animator "
         "on its root; no policeman joins"},
    };
    for (const Case& c : cases)
    {
        ks::LogCapture capture;
        pack.policemanTemplate = c.source;
        pack.AddPolice();
        Frames(2);
        EXPECT_TRUE(pack.Police().empty());
        EXPECT_EQ(packObject.GetTransform().ChildCount(), 0u) << c.error;
        EXPECT_EQ(capture.Texts(ks::LogChannel::Error), std::vector<std::string>{c.error});
    }
}

// StartFollow must end the chase before it returns, as no frame runs before the check. The join
// afterwards shows that a chase cut short does not hold up new members.
TEST_F(PoliceFollowerTest, AChaseWithoutABicycleEndsAtOnceWithOneError)
{
    pack.StartFollow();
    EXPECT_FALSE(pack.IsFollowing());
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{"object \"Police Follower\": component PoliceFollower: the runner root has "
                                       "no bicycle to chase; the chase ends at once"});
    pack.AddPolice();
    Frames(1);
    EXPECT_EQ(pack.Police().size(), 1u);
}

}  // namespace
