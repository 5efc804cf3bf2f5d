/*
 * Checks that a button sounds only when a click takes effect. The click sound belongs to the
 * Button class and not to one button, so the fixture's destructor clears it for later tests.
 */
#include "platform/interface/button.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "support/engine_fixture.h"

namespace
{

class ButtonSoundTest : public ks::testing::EngineFixture
{
protected:
    ~ButtonSoundTest() override { ks::Button::SetClickSound({}); }

    ks::NullAudioBackend backend{{.record = true}};
    ks::AudioSystem audio{engine, backend};
    ks::SoundRef tap{ks::SoundFiles::Make(
        "tap", {.length = 0.05f, .positional = false, .layers = {{.frequency = 1200.0f}}})};
};

TEST_F(ButtonSoundTest, EveryClickThatCountsTaps)
{
    auto& button = ks::SceneObject::Create("Restart").AddComponent<ks::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    button.Click();
    EXPECT_TRUE(backend.PlaysOf("tap").empty()) << "no tap sound set yet";

    ks::Button::SetClickSound(tap);
    button.Click();
    EXPECT_EQ(backend.PlaysOf("tap").size(), 1u);
    button.interactable = false;
    button.Click();
    // Switched back on so that the inactive object alone is what stops the last click.
    button.interactable = true;
    button.GetObject().SetActive(false);
    button.Click();
    EXPECT_EQ(backend.PlaysOf("tap").size(), 1u) << "a click that does nothing is silent";
    // Of four clicks two count: the one before a sound was set and the one after.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
