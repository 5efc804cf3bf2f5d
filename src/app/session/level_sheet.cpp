#include "app/session/level_sheet.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/session/level_play.h"
#include "app/session/render_window.h"
#include "app/session/session.h"
#include "game/level_checks.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/rendering.h"

namespace app
{

namespace
{

// Frames into each stage: the thief stage has settled its first layout and
// cones, the ride has come up to speed with the first coins ahead.
constexpr int THIEF_FRAMES = 45;
constexpr int RUNNER_FRAMES = 150;
constexpr int SHRINK = 2;  // each picture at half the window's size
constexpr int LEVELS_PER_ROW = 3;
constexpr int GAP = 8;
constexpr std::uint8_t BACKGROUND[4] = {24, 26, 32, 255};

// Plays the shipped game from start and renders its frame after `frames`
// steps.
std::optional<ks::PixelImage> Shoot(ks::SdlWindow& window, ks::gl::GlRenderer& gl,
                                    const LevelStart& start, int frames)
{
    ks::Screen::SetSize(window.DrawableSize());
    LevelPlay play(start);
    {
        // Only the last frame is drawn; the ones before are played as
        // a headless run plays them.
        ks::NullRenderBackend nobody;
        ks::SceneRenderer unseen(play.engine, nobody);
        for (int frame = 1; frame < frames; ++frame)
        {
            play.engine.Step();
        }
    }
    ks::SceneRenderer renderer(play.engine, gl);
    if (!window.PollEvents(play.input))
    {
        return std::nullopt;
    }
    play.engine.Step();
    window.Swap();
    return gl.ReadPixels();
}

// Copies picture, shrunk by SHRINK with a box filter, into sheet with its
// top-left corner at (left, top) counted from the sheet's top-left.
void Place(const ks::PixelImage& picture, ks::PixelImage& sheet, int left, int top)
{
    const int width = picture.width / SHRINK;
    const int height = picture.height / SHRINK;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < SHRINK; ++dy)
            {
                for (int dx = 0; dx < SHRINK; ++dx)
                {
                    // Both images keep their rows top first, as the file does.
                    const std::size_t from =
                        (static_cast<std::size_t>(y * SHRINK + dy) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x * SHRINK + dx)) * 4;
                    for (int c = 0; c < 4; ++c)
                    {
                        sum[c] += picture.rgba[from + static_cast<std::size_t>(c)];
                    }
                }
            }
            const int row = top + y;
            const std::size_t to =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(sheet.width) +
                 static_cast<std::size_t>(left + x)) * 4;
            for (int c = 0; c < 4; ++c)
            {
                sheet.rgba[to + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(sum[c] / (SHRINK * SHRINK));
            }
        }
    }
}

}  // namespace

int WriteLevelSheet(const std::string& path)
{
    std::vector<std::string> faults;
    const std::vector<LevelChecks::LevelFacts> levels = LevelChecks::ReadLevels(KICKSTAND_ASSETS_DIR, faults);
    if (levels.empty())
    {
        std::fprintf(stderr, "kickstand: no levels to draw%s%s\n", faults.empty() ? "" : ": ",
                     faults.empty() ? "" : faults.front().c_str());
        return 1;
    }
    const std::vector<LevelChecks::Progress> progress = LevelChecks::LowestPath(levels);
    const std::optional<RenderWindow> drawn = OpenRenderWindow({.offscreen = true, .vsync = false});
    if (!drawn)
    {
        return 1;
    }
    ks::SdlWindow& window = *drawn->window;
    ks::gl::GlRenderer& gl = *drawn->gl;
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    const int cellWidth = window.DrawableSize().x / SHRINK;
    const int cellHeight = window.DrawableSize().y / SHRINK;
    const int count = static_cast<int>(levels.size());
    const int rows = (count + LEVELS_PER_ROW - 1) / LEVELS_PER_ROW;
    ks::PixelImage sheet;
    sheet.width = LEVELS_PER_ROW * 2 * (cellWidth + GAP) + GAP * (LEVELS_PER_ROW - 1) + GAP;
    sheet.height = rows * (cellHeight + GAP) + GAP;
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4);
    for (std::size_t i = 0; i < sheet.rgba.size(); ++i)
    {
        sheet.rgba[i] = BACKGROUND[i % 4];
    }
    // The game's log would bury the sheet's lines; its errors still show.
    ks::LogCapture gameLog;
    for (int n = 0; n < count; ++n)
    {
        const LevelChecks::LevelFacts& level = levels[static_cast<std::size_t>(n)];
        const int column = n % LEVELS_PER_ROW;
        const int left = GAP + column * (2 * (cellWidth + GAP) + GAP);
        const int top = GAP + (n / LEVELS_PER_ROW) * (cellHeight + GAP);
        const std::string bicycle = level.bicycles.empty() ? "" : level.bicycles.front().name;
        const LevelChecks::Progress& before = progress[static_cast<std::size_t>(n)];
        const auto thief =
            Shoot(window, gl, {.level = level.number, .progress = before}, THIEF_FRAMES);
        const auto runner =
            Shoot(window, gl, {.level = level.number, .progress = before, .savedBicycle = bicycle},
                  RUNNER_FRAMES);
        if (!thief || !runner)
        {
            std::fprintf(stderr, "kickstand: level %d could not be rendered\n", level.number);
            return 1;
        }
        Place(*thief, sheet, left, top);
        Place(*runner, sheet, left + cellWidth + GAP, top);
        PassOnErrors(gameLog);
    }
    if (!ks::gl::WritePng(path, sheet))
    {
        std::fprintf(stderr, "kickstand: could not write %s\n", path.c_str());
        return 1;
    }
    std::printf("kickstand: wrote %s (%d levels, %dx%d)\n", path.c_str(), count, sheet.width, sheet.height);
    return 0;
}

}  // namespace app
