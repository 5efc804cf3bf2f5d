#include "hazards/blink.h"

#include <gtest/gtest.h>

#include "platform/rendering/material.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace
{

class BlinkTest : public ks::testing::EngineFixture
{
protected:
    ks::MeshRenderer& MakePart(ks::SceneObject& root, const char* name, const ks::Color& glow)
    {
        ks::SceneObject& part =
            ks::SceneObject::Create({.name = name, .parent = &root.GetTransform()});
        part.AddComponent<ks::MeshFilter>();
        auto& renderer = part.AddComponent<ks::MeshRenderer>();
        renderer.SetSharedMaterial(
            std::make_shared<ks::Material>(ks::MaterialDesc{.emissionColor = glow}));
        return renderer;
    }

    static ks::Color Glow(ks::MeshRenderer& r)
    {
        // Goes through the renderer's own material because the flash writes there and leaves the
        // shared one as it was.
        return r.OwnMaterial()->GetColor(ks::Material::EMISSION_COLOR);
    }
};

// Parts sharing one material each get their own instance; a part on an
// inactive object is left alone.
TEST_F(BlinkTest, FlashesEveryActivePartOnItsOwnMaterial)
{
    ks::SceneObject& bike = ks::SceneObject::Create("Bicycle");
    ks::MeshRenderer& frame = MakePart(bike, "Frame", ks::Colors::BLACK);
    ks::MeshRenderer& wheel = MakePart(bike, "Wheel", ks::Colors::BLACK);
    wheel.SetSharedMaterial(frame.SharedMaterial());
    ks::MeshRenderer& spare = MakePart(bike, "Spare", ks::Colors::BLACK);
    spare.GetObject().SetActive(false);
    Blinker blinker;
    blinker.Start(bike, {.blinks = 1, .color = ks::Colors::WHITE, .blinkTime = 0.1f});
    Frames(6);
    EXPECT_EQ(Glow(frame), ks::Colors::WHITE);
    EXPECT_EQ(Glow(wheel), ks::Colors::WHITE);
    EXPECT_EQ(frame.SharedMaterial()->EmissionColor(), ks::Colors::BLACK)
        << "the shared one is untouched";
    // Null means the flash never gave the inactive part a material of its own, which a colour
    // comparison could not show.
    EXPECT_EQ(spare.OwnMaterialIfAny(), nullptr);
    Frames(6);
    EXPECT_EQ(Glow(frame), ks::Colors::BLACK);
}

TEST_F(BlinkTest, NoBlinksLeaveTheColourAsItIs)
{
    ks::SceneObject& bike = ks::SceneObject::Create("Bicycle");
    ks::MeshRenderer& frame = MakePart(bike, "Frame", ks::Colors::BLACK);
    Blinker blinker;
    for (int blinks : {0, -2})
    {
        blinker.Start(bike, {.blinks = blinks, .color = ks::Colors::WHITE, .blinkTime = 0.1f});
        // Six frames is where a real 0.1 s flash would peak, so black here means that no flash
        // ran.
        Frames(6);
        EXPECT_EQ(Glow(frame), ks::Colors::BLACK) << blinks;
    }
}

// A flash asked for while one still runs starts from the colour the part
// had before the first, so the bicycle never keeps a mid-flash glow.
TEST_F(BlinkTest, AnOverlappingFlashEndsOnTheRestColourNotAMidFlashOne)
{
    const ks::Color rest{0.2f, 0.2f, 0.2f, 1.0f};
    ks::SceneObject& bike = ks::SceneObject::Create("Bicycle");
    ks::MeshRenderer& frame = MakePart(bike, "Frame", rest);
    Blinker blinker;
    const Blinker::Flash flash{.blinks = 2, .color = ks::Color{1, 0, 0, 1}, .blinkTime = 0.1f};
    blinker.Start(bike, flash);
    Frames(9);  // between the first peak and the way back
    // Without a visible mid-flash colour at this point, the restart check below would pass without
    // proving anything.
    ASSERT_NE(Glow(frame), rest);
    blinker.Start(bike, flash);
    EXPECT_EQ(Glow(frame), rest) << "restarts from the rest colour";
    // Two blinks of 0.2 s take 0.4 s, which is 24 frames counted from the restart.
    Frames(24);
    EXPECT_EQ(Glow(frame), rest);
}

// What the ride does when it starts: the flash of a later hit then copies
// nothing, and flashes the instances made here.
TEST_F(BlinkTest, PrepareMakesTheOwnMaterialsAFlashWouldUse)
{
    ks::SceneObject& bike = ks::SceneObject::Create("Bicycle");
    ks::MeshRenderer& frame = MakePart(bike, "Frame", ks::Colors::BLACK);
    ks::MeshRenderer& spare = MakePart(bike, "Spare", ks::Colors::BLACK);
    spare.GetObject().SetActive(false);
    Blinker blinker;
    blinker.Prepare(bike);
    const std::shared_ptr<ks::Material> made = frame.OwnMaterialIfAny();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(spare.OwnMaterialIfAny(), nullptr);
    blinker.Start(bike, {.blinks = 1, .color = ks::Colors::WHITE, .blinkTime = 0.1f});
    EXPECT_EQ(frame.OwnMaterialIfAny(), made);
    Frames(6);
    EXPECT_EQ(made->GetColor(ks::Material::EMISSION_COLOR), ks::Colors::WHITE);
}

// Flashes one after another reuse the blinker's records; one that goes
// stops its flashes where they are.
TEST_F(BlinkTest, FlashesRunAgainAndStopWithTheBlinker)
{
    ks::SceneObject& bike = ks::SceneObject::Create("Bicycle");
    ks::MeshRenderer& frame = MakePart(bike, "Frame", ks::Colors::BLACK);
    const Blinker::Flash flash{.blinks = 1, .color = ks::Colors::WHITE, .blinkTime = 0.1f};
    {
        Blinker blinker;
        for (int round = 0; round < 3; ++round)
        {
            blinker.Start(bike, flash);
            Frames(6);
            EXPECT_EQ(Glow(frame), ks::Colors::WHITE) << "round " << round;
            Frames(7);
            EXPECT_EQ(Glow(frame), ks::Colors::BLACK) << "round " << round;
        }
        blinker.Start(bike, flash);
        Frames(3);
    }
    const ks::Color stopped = Glow(frame);
    EXPECT_NE(stopped, ks::Colors::BLACK);
    Frames(12);
    EXPECT_EQ(Glow(frame), stopped);
}

}  // namespace
