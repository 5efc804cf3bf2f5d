// GameBot: plays the real game the way a player would, for `kickstand
// --autoplay` and for whole-game tests. It only looks at the game (positions,
// vision cones, traps, the result screen) and acts through the input system
// with the one finger a player has: pressing, moving and lifting the primary
// pointer, exactly as the window hands the mouse over. It never moves a game
// object or calls a game operation itself.
//
//     ks::Engine engine;
//     ks::InputSystem input;
//     ks::InputFrameStep step(engine, input);
//     app::GameBot bot(engine, input);             // plays from the next frame on
//     engine.Scenes().LoadSceneAsync("Loading");
//     for (int i = 0; i < 4000; ++i) { engine.Step(); }
//
// What it does, by the game root's state:
// - Thief: holds the on-screen joystick and walks the thief to the nearest
//   bicycle his character level allows, on a grid path around the cover,
//   keeping out of the ground the policemen's cones cover now or will cover
//   in the next moment; it waits while the way ahead is watched, steps aside
//   when a cone comes at it, and stands in the bicycle's zone until the
//   theft completes (stepping out only when a policeman grows angry).
// - Runner: holds a finger on the road and drags it sideways so the bicycle
//   rides in a lane clear of the traps ahead (moving ones by their observed
//   velocity), taking the coins when their lane is clear too.
//   When the thief has pushed for two seconds without getting anywhere
//   (something the grid did not show stands in his way), it probes the
//   ground around him again, takes the way ahead as blocked, re-plans and
//   writes one line to the log.
// - Win or Fail: once the result screen is up, looks at it for a moment,
//   then taps its button, so the next attempt starts.
// - An offer of help after a losing streak (game/helping_hand.h): takes it,
//   with a tap on its first button, before anything else.
// - Paused (the window lost focus): looks at the pause screen for a moment,
//   then taps "Resume"; a finger the window let go of is put down again.
//
// It decides at the end of every frame, after the game's updates and the
// camera, from what that frame shows; its pointer events are read by the
// next frame's input step. It keeps no randomness and no clock of its own,
// so a fixed-step run is exactly repeatable.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/input/input_system.h"
#include "platform/interface/button.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

class FieldOfView;
class GameRoot;
class Trap;

namespace Thief
{
class Bicycle;
class ThiefStageRoot;
}  // namespace Thief

namespace Runner
{
class RunnerRoot;
}

namespace app
{

class GameBot
{
public:
    GameBot(ks::Engine& engine, ks::InputSystem& input);
    ~GameBot();
    GameBot(const GameBot&) = delete;
    GameBot& operator=(const GameBot&) = delete;

    // Result-screen buttons tapped so far.
    int ButtonsPressed() const { return buttonsPressed; }

    // What the bot decided at the end of the last frame: whether its finger
    // is down and where, how many cells the thief's path still has, the lane
    // the ride steers for. Runs from the same start decide alike, frame by
    // frame; tests compare them through this.
    struct Decision
    {
        bool fingerDown = false;
        glm::vec2 finger{0.0f};
        std::size_t pathCells = 0;
        float lane = 0.0f;

        bool operator==(const Decision&) const = default;
    };
    Decision LastDecision() const;

private:
    enum class Finger
    {
        Lifted,
        OnJoystick,
        OnRoad,
        OnButton,
        OnPauseScreen,
    };
    // The street the thief walks, as a grid of cells on the ground.
    struct StreetGrid
    {
        glm::vec2 origin{0.0f};  // world x, z of cell (0, 0)
        int width = 0;
        int depth = 0;
        std::vector<std::uint8_t> walkable;    // per cell, 1 when the thief fits there
        std::vector<std::uint8_t> watched;     // per cell, 1 when a cone covers it soon
        ks::LayerMask solid = ks::ALL_LAYERS;  // the layers whose colliders block a cell
    };
    // A policeman's cone as last seen, for guessing where it will be.
    struct ConeTrack
    {
        ks::Ref<FieldOfView> cone;
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        glm::vec3 velocity{0.0f};
        float yawRate = 0.0f;
    };
    // A trap collider as last seen, for its velocity.
    struct ObstacleTrack
    {
        ks::Ref<ks::Collider> collider;
        glm::vec3 centre{0.0f};
        glm::vec3 velocity{0.0f};
    };

    void Act();
    void PlayThiefStage(GameRoot& root);
    void Ride();
    void PressResultButton(const GameRoot& root);
    // True while an offer of help is up; taps its first button.
    bool AnswerHelpOffer();
    // Presses the button's centre, or lifts it there once pressed.
    void TapButton(const ks::Button& button);
    // Paused (the window lost focus, or the pause button): looks at the
    // pause screen for a moment, then taps its resume button.
    void ResumeFromPause();

    // Thief stage.
    Thief::Bicycle* ChooseBicycle(Thief::ThiefStageRoot& stage, glm::vec3 thief);
    void BuildGrid(Thief::ThiefStageRoot& stage);
    bool CellFree(int cell) const;
    // Counts the game time the thief pushes without moving; once it is too
    // long, re-probes and blocks the way ahead so the next plan goes around.
    void WatchProgress(glm::vec2 thief, std::optional<glm::vec2> goal);
    void GoAroundBlock(glm::vec2 thief, glm::vec2 pushedTo, std::optional<glm::vec2> goal);
    void TrackCones(Thief::ThiefStageRoot& stage);
    void MarkWatched();
    bool Watched(glm::vec2 point) const;
    // The world direction (x, z) to walk this frame, or none to stand still.
    std::optional<glm::vec2> StepToward(glm::vec2 thief, std::optional<glm::vec2> goal);
    // Fills path, the thief's cell first; empty when no way was found.
    void FindPath(int start, std::optional<glm::vec2> goal);
    bool StraightLineClear(glm::vec2 from, glm::vec2 to) const;
    int CellAt(glm::vec2 point) const;
    glm::vec2 CellCentre(int cell) const;
    // Whether the thumb pushes: it only does once it is down.
    bool HoldJoystick(GameRoot& root, std::optional<glm::vec2> worldDirection);

    // Runner stage.
    void TrackObstacles(Runner::RunnerRoot& runner);
    float ChooseLane(glm::vec3 bicycle, float speed);

    // The finger.
    void Touch(Finger purpose, glm::vec2 screen);
    void Lift();

    ks::Engine* engine;
    ks::InputSystem& input;
    ks::FrameHookId hook;
    std::shared_ptr<GameBot*> self;  // what the engine's hook reaches the bot through

    int buttonsPressed = 0;
    Finger finger = Finger::Lifted;
    glm::vec2 fingerAt{0.0f};
    glm::vec2 pressedAt{0.0f};
    int framesSinceLift = 0;
    int resultShownFrames = 0;  // frames the result screen has been up
    int pausedFrames = 0;       // frames the pause screen has been up

    ks::Ref<Thief::ThiefStageRoot> gridStage;  // the stage the grid was built for
    StreetGrid grid;
    std::vector<ConeTrack> cones;
    std::vector<int> path;  // cells, the thief's first
    int framesToReplan = 0;
    std::optional<glm::vec2> pushed;  // the walk direction the thumb gave last frame
    glm::vec2 progressAnchor{0.0f};   // where the thief stood when he last got on
    float secondsWithoutProgress = 0.0f;
    // Scratch of the thief stage's frames, kept so that a frame allocates
    // nothing: the cones seen this frame, the bicycles, and the path search's
    // costs, links and open heap.
    std::vector<ConeTrack> seenCones;
    std::vector<Thief::Bicycle*> bicycles;
    std::vector<float> pathCost;
    std::vector<int> pathFrom;
    std::vector<std::pair<float, int>> pathOpen;

    std::vector<ObstacleTrack> obstacles;
    // The x ranges the traps ahead will cover when the bicycle gets to them.
    struct Blocked
    {
        float low;
        float high;
        float arrival;  // seconds until the bicycle reaches it
    };
    // Scratch of each ride frame's choice, kept so that a frame allocates
    // nothing.
    std::vector<ObstacleTrack> seenObstacles;
    std::vector<ks::Collider*> trapColliders;
    std::vector<Blocked> blockedAhead;
    std::vector<glm::vec3> coinsAhead;
    float laneTarget = 0.0f;
};

}  // namespace app
