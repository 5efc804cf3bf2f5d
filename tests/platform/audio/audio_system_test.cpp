/*
 * Plays sounds through an AudioSystem wired to a backend that records its requests, then checks
 * the voice handles and the recorded parameters after a set number of frames. PlaySound takes no
 * system: it goes to the current one, which the fixture's audio member becomes by being
 * constructed. Changes made through handles or group settings are gathered and sent when a frame
 * runs, which is why tests clear the requests before stepping. Expected lifetimes are worked out
 * from frames of 1/60 s.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include "platform/rendering/camera.h"
#include "support/engine_fixture.h"

namespace
{

using Kind = ks::AudioRequest::Kind;

// Builds a sound with a single layer. The description is a by-value copy, and its length and
// layers are overwritten here, so a caller's settings for those two have no effect.
std::shared_ptr<const ks::Sound> MakeSound(const std::string& name, float length,
                                           ks::SoundDesc desc = {})
{
    desc.length = length;
    desc.layers = {{.frequency = 300.0f}};
    return ks::SoundFiles::Make(name, desc);
}

class AudioSystemTest : public ks::testing::EngineFixture
{
protected:
    // Members are built in this order and destroyed in reverse, so the backend exists before the
    // system that refers to it and outlives it.
    ks::NullAudioBackend backend{{.record = true}};
    // Three voices are few enough for a test to fill the mixer.
    ks::AudioSystem audio{engine, backend, {.voiceCount = 3, .referenceDistance = 2.0f}};
    std::shared_ptr<const ks::Sound> blip = MakeSound("blip", 0.1f);
    std::shared_ptr<const ks::Sound> hum = MakeSound("hum", 0.5f, {.looping = true});
    // This sound is in the Music group while hum is not, which lets the muting test change one
    // voice and leave the other alone.
    std::shared_ptr<const ks::Sound> tune =
        MakeSound("tune", 0.5f, {.looping = true, .group = ks::SoundGroup::Music, .positional = false});
};

TEST_F(AudioSystemTest, PlaysAtThePlaceAskedWithItsGroupsVolume)
{
    audio.SetGroupVolume(ks::SoundGroup::Effects, 0.5f);
    ks::PlaySound(*blip, {.position = {1, 2, 3}, .gain = 0.8f, .pitch = 1.5f});
    const auto plays = backend.PlaysOf("blip");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].params.position, glm::vec3(1, 2, 3));
    // The gain asked for is multiplied by the group volume before it reaches the backend: 0.8
    // times 0.5 is 0.4.
    EXPECT_FLOAT_EQ(plays[0].params.gain, 0.4f);
    EXPECT_FLOAT_EQ(plays[0].params.pitch, 1.5f);
    EXPECT_TRUE(plays[0].params.positional);
    EXPECT_FALSE(plays[0].params.looping);
    EXPECT_FLOAT_EQ(plays[0].params.referenceDistance, 2.0f);
}

TEST_F(AudioSystemTest, AOneShotFreesItsVoiceWhenPlayedOutAtItsPitch)
{
    // Playing time is length divided by pitch: 0.1 s at half pitch lasts 0.2 s, and at double
    // pitch 0.05 s.
    ks::Voice slow = ks::PlaySound(*blip, {.pitch = 0.5f});
    ks::Voice fast = ks::PlaySound(*blip, {.pitch = 2.0f});
    ks::Voice loop = ks::PlaySound(*hum);
    Frames(4);  // 0.067 s: the fast one (0.05 s long) is done
    EXPECT_FALSE(fast.Playing());
    EXPECT_TRUE(slow.Playing());
    Frames(9);  // 0.217 s: so is the slow one (0.2 s)
    EXPECT_FALSE(slow.Playing());
    Frames(120);
    // 120 more frames are 2 s, four times the length of the looping sound, yet it keeps its voice.
    EXPECT_TRUE(loop.Playing());
    EXPECT_EQ(audio.PlayingVoices(), 1);
}

TEST_F(AudioSystemTest, ChangesReachTheBackendOnceAFrame)
{
    ks::Voice voice = ks::PlaySound(*hum);
    backend.ClearRequests();
    voice.SetPosition({5, 0, 0});
    voice.SetPitch(1.2f);
    Frames(1);
    Frames(1);  // nothing changed: nothing sent
    // The two setter calls of the first frame arrive as one update carrying both values.
    ASSERT_EQ(backend.Requests().size(), 1u);
    EXPECT_EQ(backend.Requests()[0].kind, Kind::Update);
    EXPECT_EQ(backend.Requests()[0].params.position, glm::vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(backend.Requests()[0].params.pitch, 1.2f);
}

TEST_F(AudioSystemTest, MutingAGroupSilencesItsVoicesAndKeepsTheirVolume)
{
    ks::PlaySound(*hum);
    ks::Voice music = ks::PlaySound(*tune);
    audio.SetGroupVolume(ks::SoundGroup::Music, 0.6f);
    audio.SetGroupMuted(ks::SoundGroup::Music, true);
    // Clearing after the setters means the request counted next was sent by the frame, not by the
    // setters.
    backend.ClearRequests();
    Frames(1);
    // The hum is still playing, but its gain has not changed, so it causes no request.
    ASSERT_EQ(backend.Requests().size(), 1u);
    EXPECT_FLOAT_EQ(backend.Requests()[0].params.gain, 0.0f);
    EXPECT_TRUE(music.Playing());
    audio.SetGroupMuted(ks::SoundGroup::Music, false);
    backend.ClearRequests();
    Frames(1);
    ASSERT_EQ(backend.Requests().size(), 1u);
    EXPECT_FLOAT_EQ(backend.Requests()[0].params.gain, 0.6f);
    EXPECT_FLOAT_EQ(audio.GroupVolume(ks::SoundGroup::Music), 0.6f);
}

TEST_F(AudioSystemTest, PauseHoldsEveryVoiceWhereItIsAndNewOnesStillPlay)
{
    ks::Voice held = ks::PlaySound(*blip);
    Frames(3);  // 0.05 of its 0.1 s
    audio.Pause();
    Frames(60);
    EXPECT_TRUE(held.Playing());
    ks::Voice tap = ks::PlaySound(*blip);
    // 7 frames are 0.117 s, longer than the 0.1 s sound. One started during the pause runs its
    // normal course while the held one stays put.
    Frames(7);
    EXPECT_FALSE(tap.Playing());
    EXPECT_TRUE(held.Playing());
    audio.Resume();
    // The held sound had 3 of its 6 frames left. Two more leave it playing, and two after that
    // carry it past the end, so neither check falls on the boundary itself.
    Frames(2);
    EXPECT_TRUE(held.Playing());
    Frames(2);
    EXPECT_FALSE(held.Playing());
    std::vector<Kind> toggles;
    for (const auto& request : backend.Requests())
    {
        if (request.kind == Kind::Pause || request.kind == Kind::Resume)
        {
            toggles.push_back(request.kind);
        }
    }
    EXPECT_EQ(toggles, (std::vector<Kind>{Kind::Pause, Kind::Resume}));
}

// One way of filling the three voices, with the index of the one that must give way.
struct LimitCase
{
    std::string name;
    std::vector<ks::PlayDesc> playing;  // in the order started
    int dropped;                        // which of them the fourth sound takes
};

// Three voices: a fourth sound takes the one heard least, the oldest of equals.
TEST_F(AudioSystemTest, AFullMixerDropsTheQuietestOrTheOldest)
{
    // In the last case the loud sound is at distance 8, four times the reference distance of 2,
    // which is enough to bring its gain of 1.0 below the near 0.5. Volume at the listener decides,
    // not the gain asked for.
    const std::vector<LimitCase> cases = {
        {"all alike: the oldest", {{}, {}, {}}, 0},
        {"a quiet one", {{}, {.gain = 0.2f}, {}}, 1},
        {"a far one", {{}, {}, {.position = {0, 0, 40}}}, 2},
        {"near and quiet beats far and loud",
         {{.gain = 0.5f}, {.position = {0, 0, 8}, .gain = 1.0f}, {}}, 1},
    };
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ks::Voice> voices;
        for (const ks::PlayDesc& play : c.playing)
        {
            // These sounds loop, so a voice found silent below was displaced and did not simply
            // play out.
            voices.push_back(ks::PlaySound(*hum, play));
        }
        ks::Voice newest = ks::PlaySound(*blip);
        EXPECT_TRUE(newest.Playing());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(voices[static_cast<std::size_t>(i)].Playing(), i != c.dropped) << i;
        }
        for (ks::Voice& voice : voices)
        {
            // The mixer has to be empty before the next case. One handle is already dead here, and
            // stopping it again does nothing.
            voice.Stop();
        }
        newest.Stop();
        EXPECT_EQ(audio.PlayingVoices(), 0);
    }
}

TEST_F(AudioSystemTest, TheListenerFollowsTheMainCamera)
{
    auto& camera = ks::SceneObject::Create("Camera").AddComponent<ks::Camera>();
    camera.GetTransform().SetPosition({1, 5, -10});
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    // The camera's pose is passed on when a frame runs. A turn of 90 degrees about y swings
    // forward from +z to +x and leaves up unchanged.
    Frames(1);
    EXPECT_EQ(backend.Listener().position, glm::vec3(1, 5, -10));
    EXPECT_NEAR(backend.Listener().forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(backend.Listener().up.y, 1.0f, 1e-5f);
}

TEST_F(AudioSystemTest, HandlesGoDeadWithTheirSystem)
{
    ks::Voice voice;
    {
        ks::NullAudioBackend other;
        ks::AudioSystem inner(engine, other);
        // The inner system is the current one while it lives, so this voice belongs to it and not
        // to the fixture's system.
        voice = ks::PlaySound(*hum);
        EXPECT_TRUE(voice.Playing());
    }
    // The outer system is current again; the handle matches none of its voices.
    EXPECT_FALSE(voice.Playing());
    // Calls on a dead handle are ignored and do not reach the outer system, whose voice count
    // stays 0.
    voice.SetPitch(2.0f);
    voice.Stop();
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

TEST(AudioSystemLifetime, TheEngineMayGoFirst)
{
    ks::NullAudioBackend backend;
    // Held by pointer so that the engine can be destroyed ahead of the audio system that was built
    // on it.
    auto engine = std::make_unique<ks::Engine>();
    ks::AudioSystem audio(*engine, backend);
    const auto sound = MakeSound("blip", 0.1f);
    ks::PlaySound(*sound);
    engine->Step();
    engine.reset();
    // The one frame stepped covers 0.017 s of the 0.1 s sound. With the engine gone no further
    // frame ends the voice, so it is still counted.
    EXPECT_EQ(audio.PlayingVoices(), 1);
}

TEST(AudioSystemLifetime, WithoutAnAudioSystemPlayingDoesNothing)
{
    const auto sound = MakeSound("blip", 0.1f);
    // Without a current system PlaySound still returns a handle, one that reports not playing, so
    // callers need no check of their own. The same holds for an empty sound reference.
    EXPECT_FALSE(ks::PlaySound(*sound).Playing());
    EXPECT_FALSE(ks::PlaySound(ks::SoundRef()).Playing());
}

}  // namespace
