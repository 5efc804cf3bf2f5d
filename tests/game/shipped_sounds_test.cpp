// Every sound the game ships, rendered as the game renders it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/audio/sound.h"
#include "platform/engine/resources.h"

namespace
{

class ShippedSoundsTest : public ::testing::Test
{
protected:
    void SetUp() override { ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR); }
    void TearDown() override { ks::Resources::SetRoot({}); }
};

TEST_F(ShippedSoundsTest, EachRendersItsLengthInRangeSoundingAndWithoutClicksAtItsEnds)
{
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(KICKSTAND_ASSETS_DIR) / "sounds"))
    {
        const std::string path = "sounds/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        std::string error;
        const auto sound = ks::SoundFiles::Load(path, &error);
        ASSERT_TRUE(sound) << error;
        ++checked;
        const std::vector<float>& s = sound->samples;
        EXPECT_EQ(s.size(), static_cast<std::size_t>(
                                std::lround(sound->desc.length * static_cast<float>(sound->sampleRate))));
        double energy = 0.0;
        float peak = 0.0f;
        for (float v : s)
        {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f) << "too quiet to hear";
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << "silent";
        // A sample far from zero at either end is a click as it starts or stops
        // (or at the seam of a loop).
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
    EXPECT_GE(checked, 18);
}

}  // namespace
