// The shipped game played by the bot with a recording null backend: every
// sound of the play is asked for at the place of the event it marks.
#include "game/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "actors/thief_player.h"
#include "app/bot/bot_play_fixture.h"
#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/heard_sounds.h"
#include "game/levels_settings.h"
#include "game/location_music.h"
#include "game/shipped_game_fixture.h"
#include "hazards/police_follower.h"
#include "hazards/trap.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/backends/openal/openal_backend.h"
#include "runner/end_game_car.h"
#include "runner/run_state.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"

namespace
{

using States = GameRoot::States;

constexpr int LEVEL_BUDGET_FRAMES = 60 * 60;

float Nearest(const glm::vec3& at, const std::vector<glm::vec3>& places)
{
    float nearest = INFINITY;
    for (const glm::vec3& place : places)
    {
        nearest = std::min(nearest, glm::distance(at, place));
    }
    return nearest;
}

template <class T>
std::vector<glm::vec3> PlacesOf()
{
    std::vector<glm::vec3> places;
    for (const T* found : ks::FindAllOfType<T>(true))
    {
        places.push_back(found->GetTransform().Position());
    }
    return places;
}

std::vector<glm::vec3> RiddenBicycle()
{
    const auto* root = ks::FindFirstOfType<Runner::RunnerRoot>();
    return root != nullptr && root->Bicycle() != nullptr
               ? std::vector<glm::vec3>{root->Bicycle()->GetTransform().Position()}
               : std::vector<glm::vec3>{};
}

// Where each positional sound belongs, and how far from it the request may
// be (the thing moves on in the frame after asking, at most a stride).
struct Place
{
    std::function<std::vector<glm::vec3>()> places;
    float within = 0.01f;
};

class GameSoundsTest : public shell_test::BotPlayFixture
{
protected:
    // Plays until the game is in state, checking the place of every sound
    // asked for in each frame against the things still where they were.
    bool PlayUntil(States state, int budget)
    {
        return BotPlayFixture::PlayUntil(
            state, budget,
            [&]
            {
                const std::vector<ks::AudioRequest> plays = heard.AllPlays();
                for (; checked < plays.size(); ++checked)
                {
                    const ks::AudioRequest& play = plays[checked];
                    ++counts[play.sound];
                    const auto rule = places.find(play.sound);
                    if (rule != places.end())
                    {
                        EXPECT_LT(Nearest(play.params.position, rule->second.places()),
                                  rule->second.within)
                            << play.sound << " asked for away from its event, at frame "
                            << ks::Time::FrameCount();
                    }
                }
                // The walk: up to the theft, after which the thief rides.
                const auto* thief = ks::FindFirstOfType<ThiefPlayer>();
                if (thief != nullptr && counts["sounds/bicycle_bell.sound"] == 0)
                {
                    const glm::vec3 at = thief->GetTransform().Position();
                    walked += lastThief ? glm::distance(*lastThief, at) : 0.0f;
                    lastThief = at;
                    stepsOfTheWalk = counts["sounds/footstep.sound"];
                }
            });
    }

    game_test::HeardSounds heard{engine};
    std::size_t checked = 0;
    float walked = 0.0f;
    int stepsOfTheWalk = 0;
    std::optional<glm::vec3> lastThief;
    std::map<std::string, int> counts;
    const std::map<std::string, Place> places = {
        {"sounds/footstep.sound", {PlacesOf<ThiefPlayer>, 0.5f}},
        {"sounds/steal_tick.sound", {PlacesOf<Thief::Bicycle>}},
        {"sounds/bicycle_bell.sound", {PlacesOf<Thief::Bicycle>}},
        {"sounds/bicycle_whirr.sound", {PlacesOf<Thief::Bicycle>, 0.5f}},
        {"sounds/coin.sound", {RiddenBicycle, 2.0f}},
        {"sounds/spike_pop.sound", {PlacesOf<Trap>}},
        {"sounds/car_crash.sound", {PlacesOf<Trap>}},
        {"sounds/splash.sound", {PlacesOf<Trap>}},
        {"sounds/pedestrian_cry.sound", {PlacesOf<Trap>}},
        {"sounds/siren.sound", {PlacesOf<PoliceFollower>, 0.5f}},
        {"sounds/truck_engine.sound", {PlacesOf<Runner::EndGameCar>, 1.0f}},
    };
};

TEST_F(GameSoundsTest, ALevelPlayedThroughSoundsEachEventWhereItHappens)
{
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Thief, 10));
    ASSERT_TRUE(PlayUntil(States::Runner, LEVEL_BUDGET_FRAMES));
    ASSERT_TRUE(PlayUntil(States::Win, LEVEL_BUDGET_FRAMES));
    ASSERT_TRUE(PlayUntil(States::Restart, 60 * 4));

    // The bot's play of level 1: a walk, a theft, a ride over the spike strip
    // and through a coin lane with the pack behind, the truck and the win, the
    // result screen's button.
    for (const char* sound :
         {"sounds/footstep.sound", "sounds/steal_tick.sound", "sounds/bicycle_bell.sound",
          "sounds/bicycle_whirr.sound", "sounds/spike_pop.sound", "sounds/coin.sound",
          "sounds/siren.sound", "sounds/truck_engine.sound", "sounds/win_jingle.sound", "sounds/tap.sound",
          "sounds/location_1_tune.sound"})
    {
        EXPECT_GT(counts[sound], 0) << sound << " was never played";
    }
    EXPECT_EQ(counts["sounds/bicycle_bell.sound"], 1);
    EXPECT_EQ(counts["sounds/win_jingle.sound"], 1);
    EXPECT_EQ(counts["sounds/fail_jingle.sound"], 0);
    EXPECT_GE(counts["sounds/steal_tick.sound"], 5);
    // A step each stride of the walk.
    EXPECT_NEAR(static_cast<float>(stepsOfTheWalk),
                walked / GameSounds::Instance().FootstepStride, 2.0f)
        << "walked " << walked;

    // The steal bar's ticks climb; so do the coins of one line.
    const auto ticks = heard.Plays("steal_tick");
    EXPECT_LT(ticks.front().params.pitch, ticks.back().params.pitch);
    const auto coins = heard.Plays("coin");
    const auto highest = std::max_element(coins.begin(), coins.end(), [](const auto& a, const auto& b)
                                          { return a.params.pitch < b.params.pitch; });
    EXPECT_GT(highest->params.pitch, 1.05f) << "no coin line climbed";

    // The jingle, the taps and the tune are heard as they are, not from a place.
    for (const char* name : {"win_jingle", "tap", "location_1_tune"})
    {
        EXPECT_FALSE(heard.Plays(name).front().params.positional) << name;
    }
    EXPECT_TRUE(heard.Plays("location_1_tune").front().params.looping);
}

// The loops end with what makes them: the whirr with the ride, the siren
// with the chase, the engine and the tune with their level, so nothing is
// left droning into the next one.
TEST_F(GameSoundsTest, LoopsStopWithWhatMakesThem)
{
    engine.Scenes().LoadSceneAsync("Loading");
    ASSERT_TRUE(PlayUntil(States::Win, 2 * LEVEL_BUDGET_FRAMES));
    ASSERT_TRUE(PlayUntil(States::Restart, 60 * 4));
    ASSERT_TRUE(PlayUntil(States::Thief, 60 * 6)) << "level 2 did not start";
    Frames(2);
    // A looping voice plays until stopped or taken for another sound.
    std::map<int, std::string> looping;
    for (const ks::AudioRequest& request : heard.backend.Requests())
    {
        if (request.kind == ks::AudioRequest::Kind::Stop ||
            (request.kind == ks::AudioRequest::Kind::Play && !request.params.looping))
        {
            looping.erase(request.voice);
        }
        else if (request.kind == ks::AudioRequest::Kind::Play)
        {
            looping[request.voice] = request.sound;
        }
    }
    ASSERT_EQ(looping.size(), 1u);
    EXPECT_EQ(looping.begin()->second, "sounds/location_1_tune.sound");
    const LocationMusic* music = ks::FindFirstOfType<LocationMusic>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Playing());
}

// The same play recorded through OpenAL's loopback device with the music
// muted: the ride itself is heard from its first frame to its last.
class RecordedRideTest : public shell_test::ShippedGameFixture
{
protected:
    RecordedRideTest()
    {
        ks::Screen::SetSize({540, 960});
        std::string error;
        openal = ks::OpenAlBackend::Create({.recordPath = path}, error);
        EXPECT_TRUE(openal) << error;
        audio = std::make_unique<ks::AudioSystem>(engine, *openal);
        audio->SetGroupMuted(ks::SoundGroup::Music, true);
    }
    ~RecordedRideTest() override { audio.reset(); }

    ks::testing::AssetFolder folder;
    std::filesystem::path path = folder.Path() / "ride.wav";
    std::unique_ptr<ks::OpenAlBackend> openal;
    std::unique_ptr<ks::AudioSystem> audio;
    ks::InputSystem input;
    ks::InputFrameStep step{engine, input};
    app::GameBot bot{engine, input};
};

TEST_F(RecordedRideTest, TheRideIsHeardThroughout)
{
    ASSERT_TRUE(openal);
    engine.Scenes().LoadSceneAsync("Loading");
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    ASSERT_TRUE(runner.RunUntil(
        [&]
        {
            const auto* ride = ks::FindFirstOfType<Runner::RunState>();
            const auto state = ride != nullptr ? ride->CurrentState() : Runner::RunStates::Default;
            if (state == Runner::RunStates::FreeMove || state == Runner::RunStates::Trapped ||
                state == Runner::RunStates::Accelerate)
            {
                first = first == 0 ? ks::Time::FrameCount() : first;
                last = ks::Time::FrameCount();
            }
            const GameRoot* root = ks::FindFirstOfType<GameRoot>();
            return root != nullptr && root->CurrentState() == States::Win;
        },
        LEVEL_BUDGET_FRAMES));
    ASSERT_GT(last, first + 600) << "a ride of ten seconds or more";
    const std::uint64_t frames = ks::Time::FrameCount();
    // The mixer goes first: it still speaks to its backend as it goes.
    audio.reset();
    openal.reset();
    std::string error;
    const std::optional<ks::WavData> wav = ks::ReadWav(path, error);
    ASSERT_TRUE(wav) << error;
    // Every frame of 1/60 s is 735 frames of the recording.
    ASSERT_EQ(wav->samples.size(), frames * 735 * 2);
    for (std::uint64_t from = first + 10; from + 30 < last; from += 30)
    {
        double energy = 0.0;
        for (std::size_t i = from * 735 * 2; i < (from + 30) * 735 * 2; ++i)
        {
            energy += static_cast<double>(wav->samples[i]) * wav->samples[i];
        }
        EXPECT_GT(std::sqrt(energy / (30.0 * 735 * 2)), 0.005)
            << "silent half second from frame " << from;
    }
}

// Each location of the catalogue plays a looping tune of its own while its
// street is loaded.
class LocationTunesTest : public shell_test::ShippedGameFixture
{
};

TEST_F(LocationTunesTest, EachLocationLoopsATuneOfItsOwn)
{
    std::set<std::string> locations;
    std::set<std::string> tunes;
    for (const LevelData& level : GameSettings::Instance().LevelsSettings->Levels)
    {
        const std::string& scene = level.Location.ScenePath();
        if (!locations.insert(scene).second)
        {
            continue;
        }
        SCOPED_TRACE(scene);
        engine.Scenes().LoadSceneAsync(scene);
        Frames(2);
        const LocationMusic* music = ks::FindFirstOfType<LocationMusic>();
        ASSERT_NE(music, nullptr) << "no LocationMusic";
        ASSERT_TRUE(music->Tune);
        EXPECT_TRUE(music->Tune->desc.looping);
        EXPECT_EQ(music->Tune->desc.group, ks::SoundGroup::Music);
        EXPECT_FALSE(music->Tune->desc.positional);
        tunes.insert(music->Tune->path);
    }
    EXPECT_EQ(locations.size(), 3u);
    EXPECT_EQ(tunes.size(), locations.size()) << "two locations share a tune";
}

}  // namespace
