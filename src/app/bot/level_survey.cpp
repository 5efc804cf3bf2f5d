/*
 * Runs each level twice on a null render backend: once without the bot, to measure how much of the
 * street the vision cones cover during a patrol, and once with it, to time the stages. SurveyTable
 * then sets those results beside the facts read from the level files. It reads the levels again
 * and pairs them with the survey by index, so the rows must stay in the order SurveyLevels made
 * them.
 */
#include "app/bot/level_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <map>

#include "actors/field_of_view.h"
#include "actors/policeman.h"
#include "app/bot/game_bot.h"
#include "app/bot/level_record.h"
#include "app/session/level_play.h"
#include "game/game_root.h"
#include "game/level_checks.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/tween.h"
#include "thief/thief_stage_root.h"

namespace app
{

namespace
{

// The street every thief stage plays in, and the grid it is sampled on.
constexpr float STREET_MIN_X = -9.75f;
constexpr float STREET_MAX_X = 9.75f;
constexpr float STREET_MIN_Z = -12.5f;
constexpr float STREET_MAX_Z = 25.0f;
constexpr float CELL = 0.5f;
constexpr float BODY_RADIUS = 0.35f;
constexpr float BODY_HEIGHT = 0.9f;
constexpr float SAMPLE_SECONDS = 0.25f;
// 10,800 frames, three minutes at 60 frames a second; an attempt without a result by then is given
// up.
constexpr int ATTEMPT_BUDGET_FRAMES = 60 * 180;
constexpr int FRAMES_PER_SECOND = 60;

// Works flat on the ground: the height difference is dropped and the ray runs level at the cone's
// own height. A point must be within reach, inside the angle unless it is near, and not hidden by
// an obstacle.
bool Covers(const FieldOfView& cone, glm::vec3 point)
{
    const glm::vec3 origin = cone.GetTransform().Position();
    glm::vec3 to = point - origin;
    to.y = 0.0f;
    const float distance = glm::length(to);
    // A point straight above or below the cone has no flat direction to divide out, so it counts
    // as covered.
    if (distance < 1e-4f)
    {
        return true;
    }
    const glm::vec3 direction = to / distance;
    // Peripheral vision goes all the way round, so a near point skips the range and angle tests
    // but can still be hidden by an obstacle.
    const bool near = cone.hasPeripheralVision && distance <= cone.viewRadiusPeripheralVision;
    if (!near)
    {
        if (distance > cone.viewRadius)
        {
            return false;
        }
        const glm::vec3 forward = cone.GetTransform().Forward();
        const float cosine = glm::dot(glm::normalize(glm::vec3(forward.x, 0.0f, forward.z)), direction);
        // The cosine falls as the angle grows, so a smaller one lies outside. With a view angle of
        // 90 degrees the limit is cos 45, about 0.71; a point 60 degrees off gives 0.5 and is
        // rejected.
        if (cosine < std::cos(glm::radians(cone.ViewAngle() * 0.5f)))
        {
            return false;
        }
    }
    ks::RaycastHit blocker;
    // The ray stops at the point, so an obstacle behind it does not count.
    return !ks::Physics::Raycast(origin, direction, blocker, distance, {.mask = cone.obstacleMask});
}

// Gives the mean share of walkable cells covered, from 0 to 1, or 0 when there is no walkable
// cell, no cone or no patrol path to time the sampling by.
float MeasureCover(int level, const LevelChecks::Progress& progress)
{
    LevelPlay play({.level = level, .progress = progress});
    ks::Engine& engine = play.engine;
    ks::NullRenderBackend backend;
    ks::SceneRenderer renderer(engine, backend);
    for (int i = 0; i < 10; ++i)
    {
        engine.Step();
    }
    std::vector<FieldOfView*> cones;
    float cycle = 0.0f;
    for (Policeman* cop : ks::FindAllOfType<Policeman>())
    {
        if (auto* path = cop->GetObject().GetComponent<ks::TweenPath>())
        {
            // The longest patrol sets the sampling time, so policemen on shorter paths are watched
            // for more than one round.
            cycle = std::max(cycle, path->duration);
        }
    }
    for (FieldOfView* cone : ks::FindAllOfType<FieldOfView>())
    {
        cones.push_back(cone);
    }
    const ks::LayerMask solid = ks::Physics::GetMask({"Obstacle"});
    std::vector<glm::vec3> walkable;
    std::vector<ks::Collider*> touching;
    // Steps of 0.5 are exact in floating point here, so both edges are sampled: 40 columns by 76
    // rows, at most 3040 cells.
    for (float z = STREET_MIN_Z; z <= STREET_MAX_Z; z += CELL)
    {
        for (float x = STREET_MIN_X; x <= STREET_MAX_X; x += CELL)
        {
            const glm::vec3 cell{x, BODY_HEIGHT, z};
            // The sphere spans heights 0.55 to 1.25, so an obstacle wholly below that leaves the
            // cell walkable.
            ks::Physics::OverlapSphere(cell, BODY_RADIUS, touching, {.mask = solid});
            if (touching.empty())
            {
                walkable.push_back({x, 0.05f, z});
            }
        }
    }
    // A cycle above zero also makes the sampling loop run at least once, which keeps the final
    // division from dividing by zero.
    if (walkable.empty() || cones.empty() || cycle <= 0.0f)
    {
        return 0.0f;
    }
    double covered = 0.0;
    int samples = 0;
    const int framesPerSample = static_cast<int>(SAMPLE_SECONDS * FRAMES_PER_SECOND);
    // A cycle of 10 seconds gives 40 samples, each taken after 15 frames.
    for (float t = 0.0f; t < cycle; t += SAMPLE_SECONDS)
    {
        for (int f = 0; f < framesPerSample; ++f)
        {
            engine.Step();
        }
        int seen = 0;
        for (const glm::vec3& cell : walkable)
        {
            // A cell counts once however many cones cover it, and a disabled cone covers nothing.
            seen += std::ranges::any_of(cones, [&](const FieldOfView* cone)
                                        { return cone->IsActiveAndEnabled() && Covers(*cone, cell); })
                        ? 1
                        : 0;
        }
        covered += static_cast<double>(seen) / static_cast<double>(walkable.size());
        ++samples;
    }
    return static_cast<float>(covered / samples);
}

LevelRecord::Attempt PlayOnce(int level, const LevelChecks::Progress& progress)
{
    LevelPlay play({.level = level, .progress = progress});
    ks::NullRenderBackend backend;
    ks::SceneRenderer renderer(play.engine, backend);
    GameBot bot(play.engine, play.input);
    LevelRecord record;
    for (int i = 0; i < ATTEMPT_BUDGET_FRAMES && record.Finished().empty(); ++i)
    {
        play.engine.Step();
        record.Watch();
    }
    // When the budget runs out, the attempt holds only its level number, so it shows zero seconds
    // and counts as lost.
    return record.Finished().empty() ? LevelRecord::Attempt{.level = level} : record.Finished().front();
}

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::vector<LevelSurvey> SurveyLevels()
{
    std::vector<std::string> faults;
    const auto levels = LevelChecks::ReadLevels(KICKSTAND_ASSETS_DIR, faults);
    const auto path = LevelChecks::LowestPath(levels);
    std::vector<LevelSurvey> survey;
    ks::LogCapture quiet;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
        LevelSurvey row;
        row.level = levels[i].number;
        row.coneCover = MeasureCover(row.level, path[i]);
        const LevelRecord::Attempt attempt = PlayOnce(row.level, path[i]);
        row.thiefSeconds = attempt.thiefSeconds;
        row.runnerSeconds = attempt.runnerSeconds;
        row.won = attempt.Won();
        survey.push_back(row);
    }
    return survey;
}

std::string SurveyTable(const std::vector<LevelSurvey>& survey)
{
    std::vector<std::string> faults;
    const auto levels = LevelChecks::ReadLevels(KICKSTAND_ASSETS_DIR, faults);
    // These must keep the order of the header's columns from spikes to crossings, since the counts
    // are written in this order.
    const char* kinds[] = {"Spikes", "CarTrap", "MovingCarTrap", "Puddle", "JumperPoliceman", "Zebra"};
    std::string table =
        "| level | location | policemen | cop triggers | bicycles (level: exp) | cone cover | track | "
        "spikes | parked cars | moving cars | puddles | jumpers | crossings | coins | bot thief s | "
        "bot runner s |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < levels.size() && i < survey.size(); ++i)
    {
        const LevelChecks::LevelFacts& level = levels[i];
        std::string bicycles;
        for (const LevelChecks::BicycleFacts& bicycle : level.bicycles)
        {
            bicycles += (bicycles.empty() ? "" : ", ") + std::to_string(bicycle.level) + ": " +
                        std::to_string(bicycle.exp);
        }
        std::map<std::string, int> count;
        for (const LevelChecks::TrapFacts& trap : level.traps)
        {
            // Kinds are counted by name; one that is not in the list above gets no column.
            ++count[trap.kind];
        }
        // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
        // "a/Street.x" becomes "Street" once the part from the first dot is cut below.
        const std::string location = level.location.substr(level.location.rfind('/') + 1);
        table += "| " + std::to_string(level.number) + " | " + location.substr(0, location.find('.')) +
                 " | " + std::to_string(level.policemen) + " | " + std::to_string(level.copTriggers) +
                 " | " + bicycles + " | " + Fixed(survey[i].coneCover * 100.0, 0) + " % | " +
                 Fixed(level.carZ - level.startZ, 0);
        for (const char* kind : kinds)
        {
            // Indexing the map creates a missing kind with 0, so a level without that trap still
            // fills its column.
            table += " | " + std::to_string(count[kind]);
        }
        table += " | " + std::to_string(level.coins) + " | " + Fixed(survey[i].thiefSeconds, 1) + " | " +
                 Fixed(survey[i].runnerSeconds, 1) + (survey[i].won ? "" : " (lost)") + " |\n";
    }
    return table;
}

}  // namespace app
