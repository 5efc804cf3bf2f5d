#include "app/session/session.h"

#include <cstdio>

#include "game/player_data.h"
#include "platform/analytics.h"
#include "platform/engine/application.h"
#include "platform/engine/development_run.h"
#include "platform/physics.h"

namespace app
{

void PassOnErrors(ks::LogCapture& gameLog)
{
    for (const ks::LogLine& line : gameLog.Lines())
    {
        if (line.channel == ks::LogChannel::Error)
        {
            std::fprintf(stderr, "%s\n", line.text.c_str());
        }
    }
    gameLog.Clear();
}

void PrepareRun(const Options& options, const std::filesystem::path& dataDir)
{
    // The level loader plays the stored level, so starting at level N is
    // storing N before "Loading" comes up.
    if (options.level >= 0)
    {
        PlayerData::Instance().SetCurrentLevel(options.level);
    }
    // A quit asked in an earlier run of this process (tests run several) is
    // not this run's.
    ks::Application::TakeQuitRequest();
    ks::SetDevelopmentRun(options.dev);
    // The rays of the vision cones and other debug lines are drawn only in
    // development runs.
    ks::Physics::SetDebugLines(options.dev);
    // Level reports are kept next to the progress, by the SDK that starts
    // here; the level loader initialises the other one.
    ks::ReportAnalytics::SetDataDirectory(dataDir);
    ks::ReportAnalytics::Initialize();
}

}  // namespace app
