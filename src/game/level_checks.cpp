/*
 * Builds each catalogue level's scenes in a scratch engine, measures them, and returns the
 * problems found as lines of text. ReadLevels turns each level into a LevelFacts of plain values,
 * so the built objects can be destroyed before the next level. The order inside a level matters:
 * ReadFacts sorts the traps and CheckStartAndCar finds the start and the car, and the ground and
 * chase checks work from those results. CheckLevels then compares the facts with LowestPath, the
 * progress of a player who steals the lowest-level bicycle each time.
 */
#include "game/level_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include <glm/geometric.hpp>

#include "actors/policeman.h"
#include "game/game_settings.h"
#include "game/levels_settings.h"
#include "hazards/trap.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/physics.h"
#include "platform/physics/shape_colliders.h"
#include "rewards/reward.h"
#include "runner/coin.h"
#include "runner/end_game_car.h"
#include "runner/steering.h"
#include "thief/bicycle.h"
#include "thief/cop_trigger.h"
#include "thief/run_away.h"

namespace LevelChecks
{

namespace
{

constexpr const char* CATALOGUE = "LevelsSettings.asset";
// Compared with object names letter for letter, so renaming the object in a scene means changing
// this too.
constexpr const char* START_POINT = "Runner Start Point";
// The track is probed every this many units along z, at both steering
// limits and on the centre line.
constexpr float GROUND_STEP = 1.0f;

// Rounds to one decimal for the messages, and %g drops a trailing zero: 12.34 gives "12.3" and
// 12.0 gives "12".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 10.0f) / 10.0f);
    return text;
}

// Calls visit for every object under the roots, parents first.
void ForEachObject(const std::vector<ks::SceneObject*>& roots,
                   const std::function<void(ks::SceneObject&)>& visit)
{
    // Held in a std::function, captured by reference, so that the lambda can call itself for the
    // children.
    std::function<void(ks::Transform&)> walk = [&](ks::Transform& at)
    {
        visit(at.GetObject());
        for (std::size_t i = 0; i < at.ChildCount(); ++i)
        {
            walk(at.GetChild(i));
        }
    };
    for (ks::SceneObject* root : roots)
    {
        walk(root->GetTransform());
    }
}

// The dynamic_cast also matches derived types, so asking for Trap finds each kind of trap. An
// object carrying two matching components is visited twice.
template <class T>
void ForEachComponent(const std::vector<ks::SceneObject*>& roots, const std::function<void(T&)>& visit)
{
    ForEachObject(roots,
                  [&](ks::SceneObject& object)
                  {
                      for (std::size_t i = 0; i < object.ComponentCount(); ++i)
                      {
                          if (auto* found = dynamic_cast<T*>(&object.GetComponentAt(i)))
                          {
                              visit(*found);
                          }
                      }
                  });
}

// The scenes of one level, built and held for reading.
struct BuiltLevel
{
    // Root objects only, and not owned here: ReadLevels destroys them at the end of the level's
    // pass, so nothing may keep these pointers longer.
    std::vector<ks::SceneObject*> thief;
    std::vector<ks::SceneObject*> runner;
    std::vector<ks::SceneObject*> location;
};

// On failure the error joins faults, and the false result stops the caller's chain of builds, so a
// level reports its first failed scene and no later one.
bool Build(const std::string& path, const ks::BuildTarget& held, std::vector<ks::SceneObject*>& roots,
           std::vector<std::string>& faults)
{
    std::string error;
    if (!ks::SceneFiles::BuildScene(path, held, roots, error))
    {
        faults.push_back(error);
        return false;
    }
    return true;
}

void ReadFacts(const BuiltLevel& built, LevelFacts& facts)
{
    ForEachComponent<Thief::Bicycle>(
        built.thief,
        [&](Thief::Bicycle& bicycle)
        {
            // A missing reward, or one of another kind, gives a null pointer here and counts as 0
            // exp.
            const auto* exp = dynamic_cast<const RewardSystem::ExpReward*>(bicycle.Reward().get());
            facts.bicycles.push_back(
                {bicycle.GetObject().Name(), bicycle.Level(), exp != nullptr ? exp->Exp : 0});
        });
    ForEachComponent<Policeman>(built.thief, [&](Policeman&) { ++facts.policemen; });
    ForEachComponent<Thief::CopTrigger>(built.thief, [&](Thief::CopTrigger&) { ++facts.copTriggers; });
    ForEachComponent<Runner::Coin>(built.runner, [&](Runner::Coin&) { ++facts.coins; });
    ForEachComponent<Trap>(built.runner,
                           [&](Trap& trap)
                           {
                               // The registered name tells the kinds of trap apart; a type without
                               // an entry is listed as plain "Trap".
                               const ks::ComponentRegistry::Entry* entry =
                                   ks::ComponentRegistry::FindFor(trap);
                               facts.traps.push_back({trap.GetObject().Name(),
                                                      entry != nullptr ? entry->name : "Trap",
                                                      trap.GetTransform().Position().z});
                           });
    // CheckFirstChase takes the front of this list as the first trap on the road, so it must stay
    // sorted by rising z.
    std::ranges::sort(facts.traps, {}, &TrapFacts::z);
}

// The start point may lie in any of the three scenes, but the car is looked for in the runner
// scene alone. Their z values are compared only when there is exactly one of each, because with
// several the last one visited sets the value and with none nothing does.
void CheckStartAndCar(const BuiltLevel& built, LevelFacts& facts)
{
    int starts = 0;
    for (const auto* scene : {&built.thief, &built.runner, &built.location})
    {
        ForEachObject(*scene,
                      [&](ks::SceneObject& object)
                      {
                          if (object.Name() == START_POINT)
                          {
                              ++starts;
                              facts.startZ = object.GetTransform().Position().z;
                          }
                      });
    }
    if (starts != 1)
    {
        facts.faults.push_back(ks::Resources::ShownPath(facts.runnerScene) + ": level " +
                               std::to_string(facts.number) + " has " + std::to_string(starts) +
                               " objects named \"" + START_POINT + "\" in its scenes; it needs one");
    }
    int cars = 0;
    ForEachComponent<Runner::EndGameCar>(built.runner,
                                         [&](Runner::EndGameCar& car)
                                         {
                                             ++cars;
                                             facts.carZ = car.GetTransform().Position().z;
                                         });
    if (cars != 1)
    {
        facts.faults.push_back(ks::Resources::ShownPath(facts.runnerScene) + ": " +
                               std::to_string(cars) + " getaway cars (EndGameCar); a track needs one");
    }
    else if (starts == 1 && facts.carZ <= facts.startZ)
    {
        facts.faults.push_back(ks::Resources::ShownPath(facts.runnerScene) + ": the getaway car at z " +
                               Number(facts.carZ) + " is not ahead of the \"" + START_POINT +
                               "\" at z " + Number(facts.startZ));
    }
}

void CheckGround(const BuiltLevel& built, LevelFacts& facts)
{
    // There is no stretch to probe. CheckStartAndCar has already reported the cause, be it a wrong
    // count or a car that is not ahead.
    if (facts.carZ <= facts.startZ)
    {
        return;
    }
    const int ground = ks::Physics::NameToLayer("Ground");
    std::vector<ks::Aabb> boxes;
    for (const auto* scene : {&built.runner, &built.location})
    {
        ForEachComponent<ks::BoxCollider>(*scene,
                                          [&](ks::BoxCollider& box)
                                          {
                                              // Triggers do not count as ground, and neither do
                                              // boxes on other layers.
                                              if (box.GetObject().Layer() == ground && !box.IsTrigger())
                                              {
                                                  boxes.push_back(ks::BoundsOf(box.WorldShape()));
                                              }
                                          });
    }
    const float lanes[] = {Runner::MIN_POSITION_X, 0.0f, Runner::MAX_POSITION_X};
    // With the start at z 0 and the car at 2.5 the rows are at 0, 1 and 2, three points each. A
    // point is covered when some box's axis-aligned bounds contain its x and z; height plays no
    // part.
    for (float z = facts.startZ; z <= facts.carZ; z += GROUND_STEP)
    {
        for (const float x : lanes)
        {
            const bool under = std::ranges::any_of(
                boxes, [&](const ks::Aabb& b)
                { return x >= b.min.x && x <= b.max.x && z >= b.min.z && z <= b.max.z; });
            if (!under)
            {
                facts.faults.push_back(ks::Resources::ShownPath(facts.runnerScene) +
                                       ": no collider on the \"Ground\" layer under the track at x " +
                                       Number(x) + ", z " + Number(z) +
                                       " (the steering's finger ray lands on it from the start to the car)");
                // Stops at the first uncovered point, since one long hole would otherwise add a
                // line for each step and lane.
                return;
            }
        }
    }
}

// Adds up the straight legs from the starting position through the points in order: from the
// origin through (3,0,0) and (3,0,4) it is 3 + 4 = 7. No points give 0.
float PathLength(glm::vec3 from, const std::vector<glm::vec3>& points)
{
    float length = 0.0f;
    for (const glm::vec3& point : points)
    {
        length += glm::distance(from, point);
        from = point;
    }
    return length;
}

// Where the run-away policeman may stand when the theft happens: anywhere
// on his patrol, whose corners are the farthest points of a straight-legged
// route; a policeman without a route stands where he was put.
std::vector<glm::vec3> PatrolCorners(const Policeman& policeman)
{
    // His own position comes first, so the list is never empty. Waypoints in a space other than
    // World are left out, as they cannot be compared with world positions.
    std::vector<glm::vec3> corners{policeman.GetTransform().Position()};
    if (policeman.path && policeman.path->space == ks::PathSpace::World)
    {
        corners.insert(corners.end(), policeman.path->waypoints.begin(), policeman.path->waypoints.end());
    }
    return corners;
}

// Seconds from the theft until the bicycle can be at the first trap, and
// until the run-away policeman has joined the pack, for the worst case of
// each (the ride at full speed from the moment the route ends; the
// policeman at the corner of his patrol that makes his run longest).
struct ChaseTiming
{
    float trapReached = 0.0f;
    float packManned = 0.0f;
    float routeEnds = 0.0f;  // the getaway route's end, when the ride starts
};

// Times count from the theft. With a delay of 1 s, a speed-based route of 30 units at 10 units per
// second, and a trap 40 units past the start at a MoveSpeed of 8, the route ends at 1 + 3 = 4 s
// and the trap is reached at 4 + 5 = 9 s. The caller must have checked that the settings exist,
// that MoveSpeed is above 0 and that the policeman has a child.
ChaseTiming TimeChase(const Thief::Bicycle& bicycle, const ks::TweenPath& route, const Policeman& policeman,
                      float startZ, float trapZ)
{
    const GameSettings& settings = GameSettings::Instance();
    const float mount = settings.RunAwaySettings.Delay;
    const glm::vec3 at = bicycle.GetTransform().Position();
    const float speed = route.duration;  // the policeman runs the route at it, in units per second
    // For a speed-based route the duration field holds a speed, so the time is length over speed;
    // otherwise it already is the time in seconds.
    const float routeTime = route.speedBased ? (speed > 0.0f ? PathLength(at, route.waypoints) / speed
                                                             : std::numeric_limits<float>::infinity())
                                             : route.duration;
    ChaseTiming timing;
    timing.routeEnds = mount + routeTime;
    // A trap level with the start or behind it counts as reached the moment the ride begins, not
    // earlier.
    timing.trapReached =
        timing.routeEnds + std::max(trapZ - startZ, 0.0f) / settings.RunnerSettings.MoveSpeed;
    // His runner is his first child, wherever on the patrol he is.
    const glm::vec3 offset = policeman.GetTransform().GetChild(0).Position() - policeman.GetTransform().Position();
    for (const glm::vec3& corner : PatrolCorners(policeman))
    {
        const glm::vec3 runner = corner + offset;
        const std::vector<glm::vec3> run = Thief::RunAway::ChasePoints(route.waypoints, runner);
        const float runTime = speed > 0.0f ? PathLength(runner, run) / speed : std::numeric_limits<float>::infinity();
        // Both the delay and the length of the run change from corner to corner, so the whole sum
        // is compared and the latest arrival is kept.
        timing.packManned = std::max(
            timing.packManned,
            mount + Thief::RunAway::ChaseDelay(glm::distance(at, runner), speed) + runTime);
    }
    return timing;
}

// The first chase of the level must have policemen in it: the run-away
// policeman joins the pack when his run is over, and the pack gives chase
// at the first trap hit.
void CheckFirstChase(const BuiltLevel& built, LevelFacts& facts)
{
    // These conditions guard the code below: front() needs a trap, and TimeChase calls Instance()
    // and divides by MoveSpeed.
    const GameSettings* settings = GameSettings::TryInstance();
    if (facts.traps.empty() || facts.carZ <= facts.startZ || settings == nullptr ||
        settings->RunnerSettings.MoveSpeed <= 0.0f)
    {
        return;  // no chase, no ride, or no settings (which the game data check reports)
    }
    const std::string thief = ks::Resources::ShownPath(facts.thiefScene);
    const Policeman* runAway = nullptr;
    ForEachComponent<Policeman>(built.thief,
                                [&](Policeman& policeman)
                                {
                                    // The first policeman met, parents before children and roots
                                    // in order, is the one who runs after the bicycle, so
                                    // reordering the scene can change who is measured.
                                    if (runAway == nullptr)
                                    {
                                        runAway = &policeman;
                                    }
                                });
    if (runAway == nullptr)
    {
        facts.faults.push_back(thief + ": level " + std::to_string(facts.number) +
                               " has traps on its track but no policeman to run after the bicycle; "
                               "its first chase would have no policemen");
        return;
    }
    if (runAway->GetTransform().ChildCount() == 0)
    {
        facts.faults.push_back(thief + ": object \"" + runAway->GetObject().Name() +
                               "\": the first policeman has no child to run after the bicycle; "
                               "the first chase would have no policemen");
        return;
    }
    const TrapFacts& first = facts.traps.front();
    const Thief::Bicycle* worst = nullptr;
    ChaseTiming late;
    // Seconds of riding needed between the end of the route and the pack being manned. It starts
    // at minus infinity so that a negative need, where the policeman arrives before the ride
    // starts, can still be recorded.
    float neededRide = -std::numeric_limits<float>::infinity();
    ForEachComponent<Thief::Bicycle>(
        built.thief,
        [&](Thief::Bicycle& bicycle)
        {
            if (!bicycle.RunAwayPath)
            {
                return;  // rides nowhere: the file check and the game name it
            }
            const ChaseTiming timing = TimeChase(bicycle, *bicycle.RunAwayPath, *runAway, facts.startZ, first.z);
            // The ride from the start to the first trap takes equally long whichever bicycle was
            // stolen, so the one with the largest need is the worst case. If it passes, the others
            // pass too.
            if (timing.packManned - timing.routeEnds > neededRide)
            {
                neededRide = timing.packManned - timing.routeEnds;
                worst = &bicycle;
                late = timing;
            }
        });
    // A tie is a fault as well: the trap must be reached strictly after the policeman has joined.
    if (worst == nullptr || late.trapReached > late.packManned)
    {
        return;
    }
    // The first whole z strictly past the tie point. With the start at 10, a need of 3.25 s and a
    // speed of 8, the tie is at 10 + 26 = 36, so 37 is advised; a tie at 36.5 also gives 37.
    const float nearestZ = std::floor(facts.startZ + neededRide * settings->RunnerSettings.MoveSpeed) + 1.0f;
    facts.faults.push_back(
        ks::Resources::ShownPath(facts.runnerScene) + ": object \"" + first.name +
        "\": field \"position\": the bicycle can reach this first trap (z " + Number(first.z) + ") " +
        Number(late.trapReached) + " s after the theft of \"" + worst->GetObject().Name() + "\" (" + thief +
        "), but the run-away policeman \"" + runAway->GetObject().Name() + "\" may join the pack only " +
        Number(late.packManned) + " s after it: the first chase would have no policemen; put the first trap at z " +
        Number(nearestZ) + " or farther");
}

}  // namespace

// Problems with the catalogue itself go into faults and return an empty list, while a level's own
// problems stay in its LevelFacts. The resource root is left pointing at root afterwards.
std::vector<LevelFacts> ReadLevels(const std::filesystem::path& root, std::vector<std::string>& faults)
{
    std::vector<LevelFacts> levels;
    ks::LogCapture quiet;
    ks::Resources::SetRoot(root);
    std::string error;
    const LevelsSettings* catalogue = ks::Resources::Load<LevelsSettings>(CATALOGUE, &error);
    if (catalogue == nullptr)
    {
        faults.push_back(error);
        return levels;
    }
    if (catalogue->Count() == 0)
    {
        std::string fault = ks::Resources::ShownPath("resources/LevelsSettings.asset");
        fault += ": the catalogue has no levels";
        faults.push_back(std::move(fault));
        return levels;
    }
    ks::Engine engine;
    ks::Scene& scratch = engine.Scenes().CreateScene("Level checks");
    // The levels are built one after another into the same scratch scene with their lifecycle
    // deferred, because they are to be read and not played.
    const ks::BuildTarget held{.scene = &scratch, .deferLifecycle = true};
    // The catalogue is indexed from 1, so Count itself is a valid index and 0 is not used.
    for (int n = 1; n <= catalogue->Count(); ++n)
    {
        const LevelData& data = (*catalogue)[n];
        LevelFacts facts;
        facts.number = n;
        facts.thiefScene = data.ThiefScene.ScenePath();
        facts.runnerScene = data.Scene.ScenePath();
        facts.location = data.Location.ScenePath();
        BuiltLevel built;
        // The && skips the remaining builds after a failure, and the checks below then do not run,
        // as they would take a scene that was not built for one lacking its objects.
        const bool sound = Build(facts.thiefScene, held, built.thief, facts.faults) &&
                           Build(facts.runnerScene, held, built.runner, facts.faults) &&
                           Build(facts.location, held, built.location, facts.faults);
        if (sound)
        {
            ReadFacts(built, facts);
            CheckStartAndCar(built, facts);
            CheckGround(built, facts);
            CheckFirstChase(built, facts);
        }
        // Runs after a failed build too, so that the scenes built before the failure are cleared
        // away.
        for (const auto* scene : {&built.thief, &built.runner, &built.location})
        {
            for (ks::SceneObject* made : *scene)
            {
                ks::Destroy(*made);
            }
        }
        // Carries out the destruction now, before the next level is built into the same scene. The
        // facts hold copies of names and numbers, so they remain valid.
        engine.FlushDestruction();
        levels.push_back(std::move(facts));
    }
    return levels;
}

// Entry i is the progress on arriving at level i, before anything is earned there, so the result
// has one entry for each level and CheckLevels can use the same index for both lists.
std::vector<Progress> LowestPath(const std::vector<LevelFacts>& levels)
{
    std::vector<Progress> path;
    Progress progress;
    for (const LevelFacts& level : levels)
    {
        path.push_back(progress);
        const auto lowest = std::ranges::min_element(level.bicycles, {}, &BicycleFacts::level);
        // An empty list gives end(), which must be tested before lowest is read. Among bicycles of
        // equal level the first one counts, with its exp.
        if (lowest == level.bicycles.end() || lowest->level > progress.characterLevel)
        {
            continue;  // a dead end, reported by CheckLevels; nothing is earned here
        }
        progress.exp += lowest->exp;
        // Leaving character level n costs n * 10 exp, and one reward can pay for several levels:
        // 35 exp at level 1 leaves 25 at level 2, then 5 at level 3, where 30 would be needed.
        while (progress.exp >= progress.characterLevel * 10)
        {
            progress.exp -= progress.characterLevel * 10;
            ++progress.characterLevel;
        }
    }
    return path;
}

std::vector<std::string> CheckLevels(const std::filesystem::path& root)
{
    std::vector<std::string> faults;
    const std::vector<LevelFacts> levels = ReadLevels(root, faults);
    const std::vector<Progress> path = LowestPath(levels);
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelFacts& level = levels[i];
        faults.insert(faults.end(), level.faults.begin(), level.faults.end());
        // A level with faults of its own may have incomplete facts, so its bicycles are not
        // judged. If it could not be built it also adds no exp to the path, and later levels are
        // then held against a lower character level.
        if (!level.faults.empty())
        {
            continue;
        }
        const std::string where = ks::Resources::ShownPath(level.thiefScene);
        if (level.bicycles.empty())
        {
            faults.push_back(where + ": level " + std::to_string(level.number) + " has no bicycle to steal");
            continue;
        }
        const BicycleFacts& lowest = *std::ranges::min_element(level.bicycles, {}, &BicycleFacts::level);
        // An equal level is enough to steal: a level 3 bicycle passes at character level 3 and is
        // reported at 2.
        if (lowest.level > path[i].characterLevel)
        {
            faults.push_back(where + ": object \"" + lowest.name + "\": component Bicycle: field \"level\": " +
                             "a player who stole the lowest-level bicycle of every level before " +
                             std::to_string(level.number) + " has character level " +
                             std::to_string(path[i].characterLevel) + ", below this level's lowest bicycle (" +
                             std::to_string(lowest.level) + ")");
        }
    }
    return faults;
}

}  // namespace LevelChecks
