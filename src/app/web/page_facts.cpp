/*
 * Gathers the state of the running game into one JSON string. PageFacts looks up the game root,
 * the stages and the thief, adds the engine's time and the stored progress, and leaves single
 * subjects such as the camera, the mixer and the pause screen to small helpers. Those helpers give
 * null when their subject is absent, so a snapshot can be taken before any scene is up. Scene
 * components are looked up anew on each call and no pointer to them is kept, so a scene change
 * between calls leaves nothing stale here.
 */
#include "app/web/page_facts.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "actors/thief_player.h"
#include "game/game_root.h"
#include "game/player_data.h"
#include "platform/audio/audio_system.h"
#include "platform/backends/web/page_audio.h"
#include "platform/interface/rect_transform.h"
#include "platform/rendering/camera.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"
#include "thief/thief_stage_root.h"
#include "ui/pause_screen.h"

namespace app
{

namespace
{

// These strings are part of the JSON that readers compare against, so renaming one changes the
// output. A state without a case of its own gives "Default", the same word PageFacts uses when
// there is no game root.
const char* StateName(GameRoot::States state)
{
    switch (state)
    {
        case GameRoot::States::Init:
            return "Init";
        case GameRoot::States::Thief:
            return "Thief";
        case GameRoot::States::Runner:
            return "Runner";
        case GameRoot::States::Win:
            return "Win";
        case GameRoot::States::Fail:
            return "Fail";
        case GameRoot::States::Restart:
            return "Restart";
        default:
            return "Default";
    }
}

// Takes the base component so that the thief and the bicycle share it. A null pointer becomes a
// JSON null, which keeps the key in the object.
nlohmann::json Position(const ks::Component* component)
{
    if (component == nullptr)
    {
        return nullptr;
    }
    const glm::vec3 at = component->GetTransform().Position();
    return nlohmann::json::array({at.x, at.y, at.z});
}

// The main camera's background in 0..255, as the canvas shows it.
nlohmann::json ClearColor()
{
    const ks::Camera* camera = ks::Camera::Main();
    if (camera == nullptr)
    {
        return nullptr;
    }
    const auto& c = camera->backgroundColor;
    // Rounds to the nearest whole number, halves away from zero: a channel of 0.5 gives 127.5 and
    // so 128.
    return nlohmann::json::array(
        {std::lround(c.r * 255.0f), std::lround(c.g * 255.0f), std::lround(c.b * 255.0f)});
}

// What the mixer plays into: the backend, the page's audio context, the
// voices playing now and whether the mixer holds them (the game's pause).
nlohmann::json Audio()
{
    ks::AudioSystem* audio = ks::AudioSystem::Current();
    if (audio == nullptr)
    {
        return nullptr;
    }
    return {{"output", audio->Backend().Name()},
            {"context", ks::PageAudio::State()},
            {"voices", audio->PlayingVoices()},
            {"paused", audio->Paused()}};
}

// Where a player taps to resume, while the pause screen shows: the centre
// of its "Resume" button in canvas pixels from the top-left, as the page
// lays out its events.
nlohmann::json PauseScreen(glm::ivec2 canvas)
{
    const auto* screen = ks::FindFirstOfType<UI::PauseScreen>();
    if (screen == nullptr || !screen->Shown())
    {
        return nullptr;
    }
    const ks::SceneObject* resume = ks::FindObject("Resume");
    // The button is found by its object name, so renaming that object in the scene loses the
    // position. A missing object and one without a rectangle end the same way.
    const auto* rect = resume != nullptr ? resume->GetComponent<ks::RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        // An object with a null inside, not a plain null: the screen is up but its button cannot
        // be located.
        return {{"resume", nullptr}};
    }
    const glm::vec2 centre = rect->Rect().Center();
    // The rectangle's y is measured from the bottom and the page's from the top, so it is flipped:
    // with a canvas 2532 high, a centre at y 532 comes out as 2000.
    return {{"resume", {centre.x, static_cast<float>(canvas.y) - centre.y}}};
}

}  // namespace

std::string PageFacts(const ks::Engine& engine, const GameBot* bot, bool hidden, glm::ivec2 canvas)
{
    const GameRoot* root = ks::FindFirstOfType<GameRoot>();
    auto* stage = ks::FindFirstOfType<Thief::ThiefStageRoot>();
    const auto* runner = ks::FindFirstOfType<Runner::RunnerRoot>();
    const ThiefPlayer* thief = stage != nullptr ? stage->Player() : nullptr;
    const PlayerData& data = PlayerData::Instance();

    // The runner's bicycle comes first; the stage is searched only when there is none and a thief
    // exists to measure from.
    const Thief::Bicycle* bicycle = runner != nullptr ? runner->Bicycle() : nullptr;
    if (bicycle == nullptr && stage != nullptr && thief != nullptr)
    {
        float nearest = std::numeric_limits<float>::infinity();
        const glm::vec3 at = thief->GetTransform().Position();
        for (const Thief::Bicycle* candidate : stage->Bicycles())
        {
            const float distance = glm::distance(candidate->GetTransform().Position(), at);
            // Bicycles above the character's level are passed over however close they are. At
            // character level 2, with a level 3 bicycle at distance 1, a level 2 one at 5 and a
            // level 1 one at 8, the level 2 one is taken. Of two at the same distance the earlier
            // in the list stays.
            if (candidate->Level() <= data.CurrentCharacterLevel() && distance < nearest)
            {
                nearest = distance;
                bicycle = candidate;
            }
        }
    }

    const ks::TimeState& time = engine.GetTime();
    // The library keeps object keys sorted, so the text does not follow the order written here.
    // "bot" starts as null so that the key exists even without a bot.
    nlohmann::json facts = {
        {"state", root != nullptr ? StateName(root->CurrentState()) : "Default"},
        {"frame", time.frameCount},
        {"gameTime", time.gameTime},
        {"paused", engine.Paused()},
        {"hidden", hidden},
        {"pauseScreen", PauseScreen(canvas)},
        {"canvas", {canvas.x, canvas.y}},
        {"clearColor", ClearColor()},
        {"progress",
         {{"level", data.CurrentLevel()},
          {"coins", data.Coins()},
          {"characterLevel", data.CurrentCharacterLevel()},
          {"exp", data.CurrentExp()}}},
        {"thief", Position(thief)},
        {"bicycle", Position(bicycle)},
        {"bot", nullptr},
        {"audio", Audio()},
    };
    if (bot != nullptr)
    {
        const GameBot::Decision decision = bot->LastDecision();
        facts["bot"] = {{"fingerDown", decision.fingerDown},
                        {"finger", {decision.finger.x, decision.finger.y}},
                        {"pathCells", decision.pathCells}};
    }
    return facts.dump();
}

}  // namespace app
