#include "app/bot/game_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>
#include <string_view>

#include "actors/field_of_view.h"
#include "actors/player_controller.h"
#include "actors/policeman.h"
#include "actors/thief_player.h"
#include "game/game_root.h"
#include "game/helping_hand.h"
#include "game/player_data.h"
#include "hazards/trap.h"
#include "platform/debug_log.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/button.h"
#include "platform/interface/interface_system.h"
#include "platform/interface/rect_transform.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/shapes.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/screen.h"
#include "runner/coin.h"
#include "runner/free_move.h"
#include "runner/runner_root.h"
#include "runner/steering.h"
#include "thief/bicycle.h"
#include "thief/thief_game.h"
#include "thief/thief_stage_root.h"
#include "ui/pause_screen.h"

namespace app
{

namespace
{

// The street grid: half a unit is finer than the thief (0.7 across the
// waist) yet keeps a whole street to a few thousand cells.
constexpr float CELL = 0.5f;
constexpr float STREET_MARGIN = 6.0f;
constexpr int MAX_GRID_SIDE = 240;
// The thief fits where a sphere a little wider than his capsule touches
// nothing solid at knee and at chest height.
constexpr float BODY_RADIUS = 0.45f;
constexpr float KNEE_HEIGHT = 0.5f;
constexpr float CHEST_HEIGHT = 1.3f;
// A cone is taken as this much longer and wider than it is, and where it
// will be this far ahead (seconds), so that the thief keeps clear of its
// edge while it sweeps.
constexpr float CONE_RADIUS_MARGIN = 0.9f;
constexpr float CONE_ANGLE_MARGIN = 12.0f;
constexpr float LOOK_AHEAD_TIMES[] = {0.0f, 0.35f, 0.7f};
// Watched cells cost this much more to walk through than free ones: a path
// may cross a cone's ground only when there is no other way at all.
constexpr float WATCHED_COST = 40.0f;
// Replanning every few frames is as good as every frame at walking speed.
constexpr int REPLAN_FRAMES = 3;
// How many path cells ahead the thief may look for a straight line to walk.
constexpr std::size_t SHORTCUT_CELLS = 8;
// Pushing the stick for this long (game seconds) while the thief gets no
// farther than this from where he was means something the grid does not
// show is in his way. A free walk covers several units in that time, and a
// thief turning on the spot still moves a little along his facing.
constexpr float STUCK_SECONDS = 2.0f;
constexpr float PROGRESS_DISTANCE = 0.3f;
// How far around a stuck thief the ground is probed again: enough for a
// wall across a street's width to show whole, so one re-plan goes round it.
constexpr float REPROBE_RADIUS = 4.0f;
// Near enough to the bicycle for its zone (its trigger reaches 1.3 and the
// thief's 0.45).
constexpr float ZONE_REACH = 0.9f;
// Anger at which the thief gives up the bar for now and steps out of sight.
constexpr float FLEE_ANGER = 0.45f;
// Runner stage: how far ahead the traps are looked at (seconds of riding),
// how much room the bicycle's catcher (0.7 wide, 1.8 long) needs beside an
// obstacle, and the candidate lanes' spacing.
constexpr float RIDE_HORIZON = 2.6f;
constexpr float CATCHER_HALF_WIDTH = 0.35f;
constexpr float CATCHER_HALF_LENGTH = 0.9f;
constexpr float LANE_MARGIN = 0.55f;
constexpr float LANE_STEP = 0.25f;
constexpr float COIN_LOOK_AHEAD = 30.0f;
constexpr float COIN_REACH = 0.5f;
// Where on the screen's height the steering finger may go down, in order.
constexpr float RIDE_FINGER_HEIGHTS[] = {0.55f, 0.65f, 0.75f, 0.3f};
// A tap's press and release fall in two frames, and the bot waits a little
// after lifting before touching for something else, as a hand would.
constexpr int FRAMES_BETWEEN_TOUCHES = 2;
// The result screen is looked at for a second and a half before its button
// is tapped, so that someone watching sees it too.
constexpr int RESULT_LOOK_FRAMES = 90;
// The pause screen's button that plays on.
constexpr std::string_view PAUSE_RESUME_BUTTON = "Resume";

float YawOf(glm::vec3 forward)
{
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float AngleDifference(float a, float b)
{
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f)
    {
        d -= 360.0f;
    }
    if (d < -180.0f)
    {
        d += 360.0f;
    }
    return d;
}

glm::vec2 Flat(glm::vec3 v)
{
    return {v.x, v.z};
}

bool Under(const ks::SceneObject* object, const ks::SceneObject& root)
{
    for (const ks::SceneObject* o = object; o != nullptr;)
    {
        if (o == &root)
        {
            return true;
        }
        const ks::Transform* parent = o->GetTransform().Parent();
        o = parent != nullptr ? &parent->GetObject() : nullptr;
    }
    return false;
}

}  // namespace

GameBot::GameBot(ks::Engine& e, ks::InputSystem& i)
    : engine(&e), input(i), self(std::make_shared<GameBot*>(this))
{
    hook = engine->AddFrameHook(ks::FramePhase::EndOfFrame,
                                [weak = std::weak_ptr<GameBot*>(self)](float)
                                {
                                    if (const auto bot = weak.lock(); bot && *bot != nullptr)
                                    {
                                        (*bot)->Act();
                                    }
                                });
}

GameBot::~GameBot()
{
    *self = nullptr;
    if (ks::Engine::Current() == engine)
    {
        engine->RemoveFrameHook(hook);
    }
}

GameBot::Decision GameBot::LastDecision() const
{
    return {.fingerDown = finger != Finger::Lifted,
            .finger = fingerAt,
            .pathCells = path.size(),
            .lane = laneTarget};
}

void GameBot::Act()
{
    ++framesSinceLift;
    if (finger != Finger::Lifted && !input.PointerHeld())
    {
        // Something else let go of the finger (the window does when it loses
        // focus): it is up, and goes down again after the usual pause.
        finger = Finger::Lifted;
        framesSinceLift = 0;
    }
    if (ks::Application::Paused())
    {
        ResumeFromPause();
        return;
    }
    pausedFrames = 0;
    GameRoot* root = ks::FindFirstOfType<GameRoot>();
    const GameRoot::States state =
        root != nullptr ? root->CurrentState() : GameRoot::States::Default;
    if (state != GameRoot::States::Win && state != GameRoot::States::Fail)
    {
        resultShownFrames = 0;
    }
    if (AnswerHelpOffer())
    {
        return;
    }
    switch (state)
    {
        case GameRoot::States::Thief:
            PlayThiefStage(*root);
            return;
        case GameRoot::States::Runner:
            Ride();
            return;
        case GameRoot::States::Win:
        case GameRoot::States::Fail:
            PressResultButton(*root);
            return;
        default:
            Lift();
            return;
    }
}

void GameBot::PlayThiefStage(GameRoot& root)
{
    auto* stage = ks::FindFirstOfType<Thief::ThiefStageRoot>();
    ThiefPlayer* thief = stage != nullptr ? stage->Player() : nullptr;
    if (thief == nullptr || stage->CurrentState() != Thief::GameStates::Game)
    {
        // Loading, the ride-out and the arrest play by themselves.
        pushed.reset();
        Lift();
        return;
    }
    if (gridStage.Get() != stage)
    {
        BuildGrid(*stage);
    }
    TrackCones(*stage);

    const glm::vec3 at = thief->GetTransform().Position();
    const glm::vec2 here = Flat(at);
    Thief::Bicycle* bicycle = ChooseBicycle(*stage, at);
    std::optional<glm::vec2> goal;
    if (bicycle != nullptr)
    {
        goal = Flat(bicycle->GetTransform().Position());
    }
    WatchProgress(here, goal);
    pushed.reset();
    const auto* game = ks::FindFirstOfType<Thief::ThiefGame>();
    const bool stealing = game != nullptr &&
                          game->CurrentState() == Thief::ThiefGame::States::Stealing &&
                          game->CurrentBike() == bicycle;

    float anger = 0.0f;
    if (const auto* police = stage->Police())
    {
        for (const ks::Ref<Policeman>& cop : *police)
        {
            if (cop)
            {
                anger = std::max(anger, cop->Angry());
            }
        }
    }

    if (stealing && anger < FLEE_ANGER)
    {
        HoldJoystick(root, std::nullopt);
        return;
    }
    if (stealing || (goal && glm::distance(here, *goal) <= ZONE_REACH && Watched(here)))
    {
        // Seen at the bicycle: out of sight first, the bar keeps its fill.
        goal.reset();
    }
    else if (goal && glm::distance(here, *goal) <= ZONE_REACH)
    {
        HoldJoystick(root, std::nullopt);
        return;
    }
    const std::optional<glm::vec2> direction = StepToward(here, goal);
    if (HoldJoystick(root, direction))
    {
        pushed = direction;
    }
}

Thief::Bicycle* GameBot::ChooseBicycle(Thief::ThiefStageRoot& stage, glm::vec3 thief)
{
    const int level = PlayerData::Instance().CurrentCharacterLevel();
    Thief::Bicycle* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    stage.Bicycles(bicycles);
    for (Thief::Bicycle* bicycle : bicycles)
    {
        if (bicycle == nullptr || !bicycle->IsActiveAndEnabled() || bicycle->Level() > level)
        {
            continue;
        }
        const float d = glm::distance(Flat(bicycle->GetTransform().Position()), Flat(thief));
        if (d < bestDistance)
        {
            bestDistance = d;
            best = bicycle;
        }
    }
    return best;
}

void GameBot::BuildGrid(Thief::ThiefStageRoot& stage)
{
    gridStage = &stage;
    cones.clear();
    path.clear();
    framesToReplan = 0;
    pushed.reset();
    secondsWithoutProgress = 0.0f;

    // The street: everything the stage has placed, with room around it.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    const auto include = [&](glm::vec3 p)
    {
        low = glm::min(low, Flat(p));
        high = glm::max(high, Flat(p));
    };
    if (ThiefPlayer* thief = stage.Player())
    {
        include(thief->GetTransform().Position());
    }
    for (Thief::Bicycle* bicycle : stage.Bicycles())
    {
        include(bicycle->GetTransform().Position());
    }
    for (const Policeman* cop : ks::FindAllOfType<Policeman>())
    {
        include(cop->GetTransform().Position());
    }
    low -= glm::vec2(STREET_MARGIN);
    high += glm::vec2(STREET_MARGIN);
    grid.origin = low;
    grid.width =
        std::clamp(static_cast<int>(std::ceil((high.x - low.x) / CELL)) + 1, 1, MAX_GRID_SIDE);
    grid.depth =
        std::clamp(static_cast<int>(std::ceil((high.y - low.y) / CELL)) + 1, 1, MAX_GRID_SIDE);
    const auto cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.depth);
    grid.walkable.assign(cells, 0);
    grid.watched.assign(cells, 0);

    // The thief's own body, the ground he stands on, triggers and the
    // policemen (who carry triggers only) never block a cell.
    const ks::LayerMask passable = ks::LayerBit(ks::Physics::NameToLayer("Thief")) |
                                   ks::LayerBit(ks::Physics::NameToLayer("Ground")) |
                                   ks::LayerBit(ks::Physics::NameToLayer("Trigger")) |
                                   ks::LayerBit(ks::Physics::NameToLayer("Police"));
    grid.solid = ks::ALL_LAYERS & ~passable;
    for (std::size_t c = 0; c < cells; ++c)
    {
        grid.walkable[c] = CellFree(static_cast<int>(c)) ? 1 : 0;
    }
}

bool GameBot::CellFree(int cell) const
{
    const ks::QueryFilter solid{.mask = grid.solid};
    const glm::vec2 centre = CellCentre(cell);
    std::vector<ks::Collider*> touching;
    for (const float height : {KNEE_HEIGHT, CHEST_HEIGHT})
    {
        ks::Physics::OverlapSphere({centre.x, height, centre.y}, BODY_RADIUS, touching, solid);
        if (!touching.empty())
        {
            return false;
        }
    }
    return true;
}

void GameBot::WatchProgress(glm::vec2 thief, std::optional<glm::vec2> goal)
{
    // The thief answers a push in the frame after it, so this frame's
    // position is measured against last frame's push.
    if (!pushed || glm::distance(thief, progressAnchor) > PROGRESS_DISTANCE)
    {
        progressAnchor = thief;
        secondsWithoutProgress = 0.0f;
        return;
    }
    secondsWithoutProgress += ks::Time::DeltaTime();
    if (secondsWithoutProgress >= STUCK_SECONDS)
    {
        GoAroundBlock(thief, *pushed, goal);
        progressAnchor = thief;
        secondsWithoutProgress = 0.0f;
    }
}

void GameBot::GoAroundBlock(glm::vec2 thief, glm::vec2 pushedTo, std::optional<glm::vec2> goal)
{
    // Whatever stops him may have come after the grid was built: probe the
    // ground around him again. Cells are only ever blocked here, never
    // freed, so what an earlier stop taught stays known.
    int blocked = 0;
    const int reach = static_cast<int>(std::ceil(REPROBE_RADIUS / CELL));
    const int cx = static_cast<int>(std::floor((thief.x - grid.origin.x) / CELL));
    const int cz = static_cast<int>(std::floor((thief.y - grid.origin.y) / CELL));
    for (int z = std::max(0, cz - reach); z <= std::min(grid.depth - 1, cz + reach); ++z)
    {
        for (int x = std::max(0, cx - reach); x <= std::min(grid.width - 1, cx + reach); ++x)
        {
            const int cell = z * grid.width + x;
            auto& walkable = grid.walkable[static_cast<std::size_t>(cell)];
            if (walkable != 0 && !CellFree(cell))
            {
                walkable = 0;
                ++blocked;
            }
        }
    }
    // And what the probe cannot see (a body it does not take for solid) is
    // still straight ahead of him: the next cells that way are closed too,
    // short of his own cell and the bicycle's.
    const int own = CellAt(thief);
    const int goalCell = goal ? CellAt(*goal) : -1;
    for (const float ahead : {CELL, 2.0f * CELL})
    {
        const int cell = CellAt(thief + pushedTo * ahead);
        if (cell >= 0 && cell != own && cell != goalCell &&
            grid.walkable[static_cast<std::size_t>(cell)] != 0)
        {
            grid.walkable[static_cast<std::size_t>(cell)] = 0;
            ++blocked;
        }
    }
    path.clear();
    framesToReplan = 0;
    char line[160];
    std::snprintf(line, sizeof line,
                  "GameBot: the thief got nowhere for %.0f s at x %.1f, z %.1f; %d %s "
                  "closed, re-planning",
                  static_cast<double>(STUCK_SECONDS), static_cast<double>(thief.x),
                  static_cast<double>(thief.y), blocked, blocked == 1 ? "cell" : "cells");
    ks::Debug::Log(line);
}

void GameBot::TrackCones(Thief::ThiefStageRoot& stage)
{
    std::vector<ConeTrack>& seen = seenCones;
    seen.clear();
    const float dt = ks::Time::DeltaTime();
    if (const auto* police = stage.Police())
    {
        for (const ks::Ref<Policeman>& cop : *police)
        {
            FieldOfView* cone = cop ? cop->GetFieldOfView() : nullptr;
            if (cone == nullptr || !cone->IsActiveAndEnabled())
            {
                continue;
            }
            ConeTrack track;
            track.cone = cone;
            track.position = cone->GetTransform().Position();
            track.yaw = YawOf(cone->GetTransform().Forward());
            const auto old = std::find_if(cones.begin(), cones.end(),
                                          [&](const ConeTrack& t) { return t.cone.Get() == cone; });
            if (old != cones.end() && dt > 0.0f)
            {
                track.velocity = (track.position - old->position) / dt;
                track.yawRate = AngleDifference(track.yaw, old->yaw) / dt;
            }
            seen.push_back(track);
        }
    }
    cones.swap(seen);
}

void GameBot::MarkWatched()
{
    std::fill(grid.watched.begin(), grid.watched.end(), std::uint8_t{0});
    ks::RaycastHit blocker;
    for (const ConeTrack& track : cones)
    {
        const FieldOfView* cone = track.cone.Get();
        if (cone == nullptr)
        {
            continue;
        }
        const float reach = cone->viewRadius + CONE_RADIUS_MARGIN;
        const float nearReach = cone->hasPeripheralVision
                                    ? cone->viewRadiusPeripheralVision + CONE_RADIUS_MARGIN
                                    : 0.0f;
        const float halfAngle = cone->ViewAngle() * 0.5f + CONE_ANGLE_MARGIN;
        for (const float ahead : LOOK_AHEAD_TIMES)
        {
            const glm::vec3 eye = track.position + track.velocity * ahead;
            const float yaw = track.yaw + track.yawRate * ahead;
            const int x0 = std::max(0, static_cast<int>((eye.x - reach - grid.origin.x) / CELL));
            const int x1 = std::min(grid.width - 1,
                                    static_cast<int>((eye.x + reach - grid.origin.x) / CELL) + 1);
            const int z0 = std::max(0, static_cast<int>((eye.z - reach - grid.origin.y) / CELL));
            const int z1 = std::min(grid.depth - 1,
                                    static_cast<int>((eye.z + reach - grid.origin.y) / CELL) + 1);
            for (int z = z0; z <= z1; ++z)
            {
                for (int x = x0; x <= x1; ++x)
                {
                    const int cell = z * grid.width + x;
                    const auto index = static_cast<std::size_t>(cell);
                    if (grid.watched[index] != 0)
                    {
                        continue;
                    }
                    const glm::vec2 centre = CellCentre(cell);
                    const glm::vec2 offset = centre - Flat(eye);
                    const float distance = glm::length(offset);
                    const bool inCone = distance < reach &&
                                        (distance < 0.001f ||
                                         std::abs(AngleDifference(YawOf({offset.x, 0.0f, offset.y}),
                                                                  yaw)) < halfAngle);
                    if (!inCone && !(distance < nearReach))
                    {
                        continue;
                    }
                    // Cover hides the thief as the cone's own test
                    // does: a ray from the eye to him against its obstacles.
                    const glm::vec3 target{centre.x, eye.y, centre.y};
                    const bool hidden =
                        distance > 0.001f &&
                        ks::Physics::Raycast(eye, (target - eye) / distance, blocker, distance,
                                             {.mask = cone->obstacleMask});
                    if (!hidden)
                    {
                        grid.watched[index] = 1;
                    }
                }
            }
        }
    }
}

bool GameBot::Watched(glm::vec2 point) const
{
    const int cell = CellAt(point);
    return cell >= 0 && grid.watched[static_cast<std::size_t>(cell)] != 0;
}

std::optional<glm::vec2> GameBot::StepToward(glm::vec2 thief, std::optional<glm::vec2> goal)
{
    const int start = CellAt(thief);
    if (start < 0)
    {
        return std::nullopt;
    }
    if (--framesToReplan <= 0 || path.empty() || path.front() != start)
    {
        framesToReplan = REPLAN_FRAMES;
        MarkWatched();
        FindPath(start, Watched(thief) ? std::nullopt : goal);
    }
    const bool exposed = Watched(thief);
    if (path.size() < 2)
    {
        return std::nullopt;
    }
    if (!exposed)
    {
        // Standing in the clear, the thief only steps on when the next few
        // cells are clear too; otherwise he waits for the cone to pass.
        for (std::size_t i = 1; i < std::min<std::size_t>(path.size(), 4); ++i)
        {
            if (grid.watched[static_cast<std::size_t>(path[i])] != 0)
            {
                return std::nullopt;
            }
        }
    }
    // Walk straight at the farthest cell of the next few that a straight
    // line reaches, so that the grid's corners do not show in the walk.
    glm::vec2 aim = CellCentre(path[1]);
    for (std::size_t i = std::min(path.size() - 1, SHORTCUT_CELLS); i >= 2; --i)
    {
        const glm::vec2 candidate = CellCentre(path[i]);
        if (StraightLineClear(thief, candidate))
        {
            aim = candidate;
            break;
        }
    }
    if (goal && path.size() <= 3 && !exposed)
    {
        aim = *goal;
    }
    const glm::vec2 direction = aim - thief;
    if (glm::length(direction) < 0.05f)
    {
        return std::nullopt;
    }
    return glm::normalize(direction);
}

void GameBot::FindPath(int start, std::optional<glm::vec2> goal)
{
    // Dijkstra over 8-connected cells (A* with the distance to the goal when
    // there is one). Without a goal, the nearest unwatched cell is the goal:
    // the way out of sight. The open set is a min-heap in a kept vector,
    // pushed and popped as std::priority_queue does.
    const auto cells = grid.walkable.size();
    std::vector<float>& cost = pathCost;
    std::vector<int>& from = pathFrom;
    cost.assign(cells, std::numeric_limits<float>::max());
    from.assign(cells, -1);
    std::vector<std::pair<float, int>>& open = pathOpen;
    open.clear();
    const auto push = [&](float priority, int cell)
    {
        open.emplace_back(priority, cell);
        std::push_heap(open.begin(), open.end(), std::greater<>());
    };
    const int goalCell = goal ? CellAt(*goal) : -1;
    const auto heuristic = [&](int cell)
    { return goal ? glm::distance(CellCentre(cell), *goal) : 0.0f; };
    cost[static_cast<std::size_t>(start)] = 0.0f;
    push(heuristic(start), start);
    int reached = -1;
    while (!open.empty())
    {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        const auto [priority, cell] = open.back();
        open.pop_back();
        const auto index = static_cast<std::size_t>(cell);
        if (priority - heuristic(cell) > cost[index] + 1e-4f)
        {
            continue;
        }
        if (goal ? cell == goalCell : grid.watched[index] == 0)
        {
            reached = cell;
            break;
        }
        const int cx = cell % grid.width;
        const int cz = cell / grid.width;
        for (int dz = -1; dz <= 1; ++dz)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = cx + dx;
                const int nz = cz + dz;
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= grid.width ||
                    nz >= grid.depth)
                {
                    continue;
                }
                const int next = nz * grid.width + nx;
                const auto n = static_cast<std::size_t>(next);
                // A diagonal step must not clip the corner of a blocked cell.
                if (grid.walkable[n] == 0 ||
                    grid.walkable[static_cast<std::size_t>(cz * grid.width + nx)] == 0 ||
                    grid.walkable[static_cast<std::size_t>(nz * grid.width + cx)] == 0)
                {
                    continue;
                }
                const float step = (dx != 0 && dz != 0) ? 1.4142f : 1.0f;
                const float c =
                    cost[index] + step * (grid.watched[n] != 0 ? WATCHED_COST : 1.0f) * CELL;
                if (c < cost[n])
                {
                    cost[n] = c;
                    from[n] = cell;
                    push(c + heuristic(next), next);
                }
            }
        }
    }
    path.clear();
    for (int cell = reached; cell >= 0; cell = from[static_cast<std::size_t>(cell)])
    {
        path.push_back(cell);
    }
    std::reverse(path.begin(), path.end());
}

bool GameBot::StraightLineClear(glm::vec2 from, glm::vec2 to) const
{
    const float length = glm::distance(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (CELL * 0.5f))));
    for (int i = 1; i <= steps; ++i)
    {
        const glm::vec2 p =
            from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        const int cell = CellAt(p);
        if (cell < 0 || grid.walkable[static_cast<std::size_t>(cell)] == 0 ||
            grid.watched[static_cast<std::size_t>(cell)] != 0)
        {
            return false;
        }
    }
    return true;
}

int GameBot::CellAt(glm::vec2 point) const
{
    const int x = static_cast<int>(std::floor((point.x - grid.origin.x) / CELL));
    const int z = static_cast<int>(std::floor((point.y - grid.origin.y) / CELL));
    if (x < 0 || z < 0 || x >= grid.width || z >= grid.depth)
    {
        return -1;
    }
    return z * grid.width + x;
}

glm::vec2 GameBot::CellCentre(int cell) const
{
    const int x = cell % grid.width;
    const int z = cell / grid.width;
    return grid.origin +
           glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f) * CELL;
}

bool GameBot::HoldJoystick(GameRoot& root, std::optional<glm::vec2> worldDirection)
{
    const ks::Joystick* stick = root.Joystick.Get();
    const auto* area = stick != nullptr ? stick->GetComponent<ks::RectTransform>() : nullptr;
    if (area == nullptr || !stick->IsActiveAndEnabled())
    {
        Lift();
        return false;
    }
    // The thumb goes down in the middle of the stick's area and stays there
    // while the thief stands; pushing it the full handle range walks him.
    const ks::ScreenRect rect = area->Rect();
    const glm::vec2 base = finger == Finger::OnJoystick
                               ? pressedAt
                               : glm::vec2(rect.Center().x, rect.min.y + rect.Size().y * 0.4f);
    glm::vec2 thumb = base;
    const auto* controller = ks::FindFirstOfType<PlayerController>();
    if (worldDirection && finger == Finger::OnJoystick)
    {
        // The controller turns the stick by the camera and drops the height;
        // undo that for the camera's flattened right and forward.
        glm::vec2 right{1.0f, 0.0f};
        glm::vec2 forward{0.0f, 1.0f};
        if (controller != nullptr && controller->camera)
        {
            const glm::quat turn = controller->camera->Rotation();
            right = Flat(turn * glm::vec3(1.0f, 0.0f, 0.0f));
            forward = Flat(turn * glm::vec3(0.0f, 0.0f, 1.0f));
        }
        const float det = right.x * forward.y - right.y * forward.x;
        if (std::abs(det) > 1e-5f)
        {
            const glm::vec2 d = *worldDirection;
            glm::vec2 push{(d.x * forward.y - d.y * forward.x) / det,
                           (right.x * d.y - right.y * d.x) / det};
            if (glm::length(push) > 1e-5f)
            {
                const float range = stick->handleRange * area->ScaleFactor();
                thumb = base + glm::normalize(push) * range;
            }
        }
    }
    Touch(Finger::OnJoystick, thumb);
    return finger == Finger::OnJoystick && thumb != base;
}

void GameBot::Ride()
{
    auto* runner = ks::FindFirstOfType<Runner::RunnerRoot>();
    Thief::Bicycle* bicycle = runner != nullptr ? runner->Bicycle() : nullptr;
    const auto* freeMove = ks::FindFirstOfType<Runner::FreeMove>(true);
    const ks::Camera* camera = ks::Camera::Main();
    if (bicycle == nullptr || freeMove == nullptr || camera == nullptr ||
        runner->CurrentState() != Runner::States::Run)
    {
        Lift();
        return;
    }
    TrackObstacles(*runner);
    const ks::Transform& bike = bicycle->GetTransform();
    const glm::vec3 at = bike.Position();
    const float speed = std::max(freeMove->Speed(), 1.0f);
    laneTarget = ChooseLane(at, speed);

    const glm::vec2 screen = glm::vec2(ks::Screen::Size());
    if (finger != Finger::OnRoad)
    {
        // Only the finger's x steers, so it goes down in the middle of the
        // road above the joystick's area (which would follow it about
        // the screen) and clear of any button.
        for (const float height : RIDE_FINGER_HEIGHTS)
        {
            const glm::vec2 press = screen * glm::vec2(0.5f, height);
            const ks::SceneObject* under = ks::InterfaceSystem::HitTest(press);
            if (under == nullptr || (under->GetComponentInParent<ks::Button>() == nullptr &&
                                     under->GetComponentInParent<ks::Joystick>() == nullptr))
            {
                Touch(Finger::OnRoad, press);
                break;
            }
        }
        return;
    }
    // The bicycle heads for the ground under the finger plus the offset
    // taken at the press; the finger goes where that sum is the lane.
    const float groundX = laneTarget - freeMove->InputOffsetX();
    const glm::vec3 onScreen = camera->WorldToScreenPoint({groundX, at.y, at.z});
    Touch(Finger::OnRoad, {std::clamp(onScreen.x, 0.0f, screen.x - 1.0f), fingerAt.y});
}

void GameBot::TrackObstacles(Runner::RunnerRoot& runner)
{
    std::vector<ObstacleTrack>& seen = seenObstacles;
    seen.clear();
    const float dt = ks::Time::DeltaTime();
    for (const ks::Ref<Trap>& trap : runner.Traps())
    {
        if (!trap)
        {
            continue;
        }
        trap->GetObject().GetComponentsInChildren(trapColliders);
        for (ks::Collider* collider : trapColliders)
        {
            if (!collider->InWorld())
            {
                continue;
            }
            ObstacleTrack track;
            track.collider = collider;
            track.centre = ks::BoundsOf(collider->WorldShape()).Centre();
            const auto old =
                std::find_if(obstacles.begin(), obstacles.end(),
                             [&](const ObstacleTrack& t) { return t.collider.Get() == collider; });
            if (old != obstacles.end() && dt > 0.0f)
            {
                track.velocity = (track.centre - old->centre) / dt;
            }
            seen.push_back(track);
        }
    }
    obstacles.swap(seen);
}

float GameBot::ChooseLane(glm::vec3 bicycle, float speed)
{
    std::vector<Blocked>& blocked = blockedAhead;
    blocked.clear();
    for (const ObstacleTrack& track : obstacles)
    {
        const ks::Collider* collider = track.collider.Get();
        if (collider == nullptr)
        {
            continue;
        }
        const ks::Aabb box = ks::BoundsOf(collider->WorldShape());
        const float closing = speed - track.velocity.z;
        if (box.max.z + CATCHER_HALF_LENGTH < bicycle.z || closing <= 0.1f)
        {
            continue;
        }
        const float t0 = std::max(0.0f, (box.min.z - CATCHER_HALF_LENGTH - bicycle.z) / closing);
        const float t1 = (box.max.z + CATCHER_HALF_LENGTH - bicycle.z) / closing;
        if (t0 > RIDE_HORIZON)
        {
            continue;
        }
        const float sweep0 = track.velocity.x * t0;
        const float sweep1 = track.velocity.x * t1;
        const float pad = CATCHER_HALF_WIDTH + LANE_MARGIN;
        blocked.push_back({box.min.x + std::min(sweep0, sweep1) - pad,
                           box.max.x + std::max(sweep0, sweep1) + pad, t0});
    }

    std::vector<glm::vec3>& coins = coinsAhead;
    coins.clear();
    for (const Runner::Coin* coin : engine->AllOfType<Runner::Coin>())
    {
        const glm::vec3 p = coin->GetTransform().Position();
        if (p.z > bicycle.z + 1.0f && p.z < bicycle.z + COIN_LOOK_AHEAD)
        {
            coins.push_back(p);
        }
    }

    float best = bicycle.x;
    float bestCost = std::numeric_limits<float>::max();
    for (float x = Runner::MIN_POSITION_X; x <= Runner::MAX_POSITION_X + 1e-3f; x += LANE_STEP)
    {
        float cost = 0.3f * std::abs(x - bicycle.x) + 0.1f * std::abs(x - laneTarget);
        for (const Blocked& b : blocked)
        {
            if (x > b.low && x < b.high)
            {
                // A hit that cannot be helped is best taken as late as possible.
                cost += 1000.0f - 100.0f * b.arrival;
            }
        }
        for (const glm::vec3& coin : coins)
        {
            if (std::abs(coin.x - x) < COIN_REACH)
            {
                cost -= 2.0f;
            }
        }
        if (cost < bestCost)
        {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void GameBot::PressResultButton(const GameRoot& root)
{
    if (finger == Finger::OnButton)
    {
        Lift();
        ++buttonsPressed;
        return;
    }
    Lift();
    // The result screen is up once the in-game interface (the joystick's
    // parent: the joystick itself is hidden for the ride) has gone; until
    // then the live button is the in-game restart, which would throw the won
    // level away. Then the one live button is the result screen's: continue
    // after a win, retry after a fail.
    const ks::Joystick* stick = root.Joystick.Get();
    const ks::Transform* inGame = stick != nullptr ? stick->GetTransform().Parent() : nullptr;
    if (inGame != nullptr && inGame->GetObject().ActiveInHierarchy())
    {
        resultShownFrames = 0;
        return;
    }
    if (++resultShownFrames < RESULT_LOOK_FRAMES || framesSinceLift < FRAMES_BETWEEN_TOUCHES)
    {
        return;
    }
    for (const ks::Button* button : ks::FindAllOfType<ks::Button>())
    {
        const auto* rect = button->GetComponent<ks::RectTransform>();
        if (!button->interactable || rect == nullptr)
        {
            continue;
        }
        const glm::vec2 centre = rect->Rect().Center();
        if (Under(ks::InterfaceSystem::HitTest(centre), button->GetObject()))
        {
            Touch(Finger::OnButton, centre);
            return;
        }
    }
}

bool GameBot::AnswerHelpOffer()
{
    const HelpingHand* hand = ks::FindFirstOfType<HelpingHand>();
    if (hand == nullptr || hand->Offered() == HelpingHand::Help::None || !hand->offer)
    {
        return false;
    }
    if (const ks::Button* take = hand->offer->GetComponentInChildren<ks::Button>())
    {
        TapButton(*take);
    }
    return true;
}

void GameBot::TapButton(const ks::Button& button)
{
    if (finger == Finger::OnButton)
    {
        Lift();
        ++buttonsPressed;
        return;
    }
    if (framesSinceLift < FRAMES_BETWEEN_TOUCHES)
    {
        Lift();
        return;
    }
    if (const auto* rect = button.GetComponent<ks::RectTransform>())
    {
        Touch(Finger::OnButton, rect->Rect().Center());
    }
}

void GameBot::ResumeFromPause()
{
    Lift();
    const auto* pause = ks::FindFirstOfType<UI::PauseScreen>();
    if (pause == nullptr || !pause->Shown() || !pause->screen)
    {
        return;
    }
    if (++pausedFrames < RESULT_LOOK_FRAMES || framesSinceLift < FRAMES_BETWEEN_TOUCHES)
    {
        return;
    }
    for (const ks::Button* button : ks::FindAllOfType<ks::Button>())
    {
        const auto* rect = button->GetComponent<ks::RectTransform>();
        if (rect == nullptr || button->GetObject().Name() != PAUSE_RESUME_BUTTON ||
            !Under(&button->GetObject(), *pause->screen))
        {
            continue;
        }
        const glm::vec2 centre = rect->Rect().Center();
        if (Under(ks::InterfaceSystem::HitTest(centre), button->GetObject()))
        {
            Touch(Finger::OnPauseScreen, centre);
        }
        return;
    }
}

void GameBot::Touch(Finger purpose, glm::vec2 screen)
{
    if (finger != Finger::Lifted && finger != purpose)
    {
        Lift();
        return;
    }
    if (finger == Finger::Lifted)
    {
        if (framesSinceLift < FRAMES_BETWEEN_TOUCHES)
        {
            return;
        }
        input.PointerDown(screen);
        finger = purpose;
        fingerAt = screen;
        pressedAt = screen;
        return;
    }
    if (screen != fingerAt)
    {
        input.PointerMove(screen);
        fingerAt = screen;
    }
}

void GameBot::Lift()
{
    if (finger == Finger::Lifted)
    {
        return;
    }
    input.PointerUp(fingerAt);
    finger = Finger::Lifted;
    framesSinceLift = 0;
}

}  // namespace app
