// kickstand: the game binary. Plays in a window by default; the flags serve
// tools, tests and the autoplay bot (see app/session/command_line.cpp).
#include <cstdio>
#include <string>

#include "app/session/command_line.h"
#include "app/session/run.h"

int main(int argc, char** argv)
{
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, options, error))
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        std::fputs(app::Usage().c_str(), stderr);
        return 2;
    }
    if (options.version)
    {
        std::printf("kickstand %s\n", KICKSTAND_VERSION);
        return 0;
    }
    if (options.help)
    {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    return app::Run(options);
}
