// The bot plays every level of the shipped catalogue, one test case per
// level, from the progress a player has who stole the lowest-level bicycle
// of every level before it: the least any player can bring. It must win
// each on its first attempt, and the police chase after the first trap hit
// must have policemen in it: the run-away policeman has joined the pack
// before the bicycle reaches the first trap. No policeman of the chasing
// pack may stand between the camera and the rider. Nothing the streets and
// tracks draw as merged static geometry may move or change while it is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/bot/game_bot.h"
#include "app/bot/level_record.h"
#include "game/game_root.h"
#include "game/level_checks.h"
#include "game/shipped_game_fixture.h"
#include "hazards/police_follower.h"
#include "platform/animation/animator.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "runner/runner_root.h"
#include "support/engine_fixture.h"

namespace
{

// The catalogue's size; a level added to it needs its case here too.
constexpr int SHIPPED_LEVELS = 12;
// The longest level takes the bot well under two minutes of game time.
constexpr int ATTEMPT_BUDGET_FRAMES = 60 * 180;
// The pack's first member must be there this far before the first trap.
constexpr float JOIN_MARGIN = 10.0f;
// A policeman stands this wide about his own upright line, up to this height.
constexpr float POLICEMAN_HALF_WIDTH = 0.4f;
constexpr float POLICEMAN_HEIGHT = 1.95f;

// Whether a policeman standing at `cop` covers the point `seen` from `eye`:
// some point of the line between them passes through his body.
bool Covers(const glm::vec3& cop, const glm::vec3& eye, const glm::vec3& seen)
{
    constexpr int SAMPLES = 64;
    for (int i = 0; i <= SAMPLES; ++i)
    {
        const glm::vec3 p = eye + (seen - eye) * (static_cast<float>(i) / SAMPLES);
        const float across = glm::length(glm::vec2(p.x - cop.x, p.z - cop.z));
        if (p.y >= cop.y && p.y <= cop.y + POLICEMAN_HEIGHT && across < POLICEMAN_HALF_WIDTH)
        {
            return true;
        }
    }
    return false;
}

// The first moment of a chase at which a policeman of the pack hides the
// rider (his back or his saddle) from the main camera; empty when none does.
std::string RiderHiddenBy(Runner::RunnerRoot& stage)
{
    const auto* pack = dynamic_cast<const PoliceFollower*>(stage.PoliceFollower());
    const ks::Camera* camera = ks::Camera::Main();
    if (pack == nullptr || !pack->IsFollowing() || camera == nullptr || stage.Bicycle() == nullptr)
    {
        return {};
    }
    const glm::vec3 eye = camera->GetTransform().Position();
    const glm::vec3 bike = stage.Bicycle()->GetTransform().Position();
    for (const ks::Ref<ks::Animator>& member : pack->Police())
    {
        if (!member)
        {
            continue;
        }
        const glm::vec3 cop = member->GetTransform().Position();
        for (const float height : {0.8f, 1.3f})
        {
            if (Covers(cop, eye, bike + glm::vec3(0.0f, height, 0.0f)))
            {
                return member->GetObject().Name() + " hid the rider at z " +
                       std::to_string(bike.z);
            }
        }
    }
    return {};
}

struct Catalogue
{
    std::vector<LevelChecks::LevelFacts> levels;
    std::vector<LevelChecks::Progress> lowestPath;
    std::vector<std::string> faults;
};

const Catalogue& Shipped()
{
    static const Catalogue catalogue = []
    {
        Catalogue read;
        read.levels = LevelChecks::ReadLevels(KICKSTAND_ASSETS_DIR, read.faults);
        read.lowestPath = LevelChecks::LowestPath(read.levels);
        return read;
    }();
    return catalogue;
}

class CatalogueTest : public shell_test::ShippedGameFixture,
                      public ::testing::WithParamInterface<int>
{
protected:
    // Read before any engine of the fixture is made.
    static void SetUpTestSuite() { Shipped(); }

    CatalogueTest() { ks::Screen::SetSize({540, 960}); }

    ks::InputSystem input;
    ks::InputFrameStep step{engine, input};
    app::GameBot bot{engine, input};
};

TEST(CatalogueSizeTest, EveryShippedLevelHasItsCase)
{
    EXPECT_TRUE(Shipped().faults.empty());
    EXPECT_EQ(static_cast<int>(Shipped().levels.size()), SHIPPED_LEVELS);
}

// The curve a player climbs: never fewer policemen, never a shorter track,
// never a lower bicycle than the level before; the last level has six or
// more policemen and about twice the first track; every trap kind is met in
// at least four levels; the levels are spread over three locations.
TEST(CatalogueSizeTest, TheDifficultyRisesFromTheFirstLevelToTheLast)
{
    const auto& levels = Shipped().levels;
    ASSERT_FALSE(levels.empty());
    std::map<std::string, int> levelsWithKind;
    std::set<std::string> locations;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelChecks::LevelFacts& level = levels[i];
        locations.insert(level.location);
        std::set<std::string> kinds;
        for (const LevelChecks::TrapFacts& trap : level.traps)
        {
            kinds.insert(trap.kind);
        }
        for (const std::string& kind : kinds)
        {
            ++levelsWithKind[kind];
        }
        if (i == 0)
        {
            continue;
        }
        const LevelChecks::LevelFacts& before = levels[i - 1];
        EXPECT_GE(level.policemen, before.policemen) << "level " << level.number;
        EXPECT_GE(level.carZ - level.startZ, before.carZ - before.startZ) << "level " << level.number;
        EXPECT_GE(level.traps.size(), before.traps.size()) << "level " << level.number;
    }
    EXPECT_EQ(levels.front().policemen, 1) << "the first level teaches";
    EXPECT_GE(levels.back().policemen, 6);
    EXPECT_GE(levels.back().carZ - levels.back().startZ,
              1.8f * (levels.front().carZ - levels.front().startZ));
    EXPECT_EQ(levelsWithKind.size(), 6u);
    for (const auto& [kind, count] : levelsWithKind)
    {
        EXPECT_GE(count, 4) << kind;
    }
    EXPECT_GE(locations.size(), 3u);
}

TEST_P(CatalogueTest, TheBotWinsTheLevelAtTheFirstAttemptWithPoliceInTheFirstChase)
{
    const int number = GetParam();
    ASSERT_LE(number, static_cast<int>(Shipped().levels.size()));
    const LevelChecks::LevelFacts& facts = Shipped().levels[static_cast<std::size_t>(number - 1)];
    const LevelChecks::Progress& progress = Shipped().lowestPath[static_cast<std::size_t>(number - 1)];
    store.WriteInt("Level", number);
    store.WriteInt("CharacterLevel", progress.characterLevel);
    store.WriteInt("Exp", progress.exp);
    engine.Scenes().LoadSceneAsync("Loading");

    app::LevelRecord record;
    float joinedAtZ = NAN;
    std::string hidden;
    std::set<std::string> staticChanges;
    std::size_t mostMerged = 0;
    int frame = 0;
    const bool finished = runner.RunUntil(
        [&]
        {
            record.Watch();
            if (++frame % 60 == 0)
            {
                std::size_t merged = 0;
                for (const ks::StaticGeometry* geometry : ks::FindAllOfType<ks::StaticGeometry>())
                {
                    merged += geometry->MergedRenderers();
                    for (const std::string& change : geometry->Changes())
                    {
                        staticChanges.insert(change);
                    }
                }
                mostMerged = std::max(mostMerged, merged);
            }
            auto* stage = ks::FindFirstOfType<Runner::RunnerRoot>();
            if (std::isnan(joinedAtZ) && stage != nullptr && stage->Bicycle() != nullptr)
            {
                const auto* pack = dynamic_cast<const PoliceFollower*>(stage->PoliceFollower());
                if (pack != nullptr && !pack->Police().empty())
                {
                    joinedAtZ = stage->Bicycle()->GetTransform().Position().z;
                }
            }
            if (hidden.empty() && stage != nullptr)
            {
                hidden = RiderHiddenBy(*stage);
            }
            return !record.Finished().empty();
        },
        ATTEMPT_BUDGET_FRAMES);
    ASSERT_TRUE(finished) << "level " << number << " was not over in 3 minutes";
    const app::LevelRecord::Attempt& attempt = record.Finished().front();
    EXPECT_EQ(attempt.level, number);
    EXPECT_TRUE(attempt.Won()) << app::LevelRecord::Line(attempt);
    ASSERT_FALSE(facts.traps.empty());
    EXPECT_FALSE(std::isnan(joinedAtZ)) << "nobody joined the pack";
    EXPECT_LT(joinedAtZ, facts.traps.front().z - JOIN_MARGIN)
        << "the pack was still empty when the bicycle came to " << facts.traps.front().name;
    EXPECT_TRUE(hidden.empty()) << hidden;
    EXPECT_GT(mostMerged, 1000u) << "the street and the track are merged";
    EXPECT_TRUE(staticChanges.empty()) << *staticChanges.begin();
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty()) << log.Texts(ks::LogChannel::Error)[0];
}

INSTANTIATE_TEST_SUITE_P(Shipped, CatalogueTest, ::testing::Range(1, SHIPPED_LEVELS + 1),
                         [](const ::testing::TestParamInfo<int>& level)
                         { return "Level" + std::to_string(level.param); });

}  // namespace
