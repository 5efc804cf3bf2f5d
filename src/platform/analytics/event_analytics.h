// EventAnalytics: the event-analytics SDK stand-in. The level loader
// initialises it each time a level loads; nothing else talks to it, and it
// records nothing and sends nothing. Shutdown ends it (the app at exit, tests
// between cases).
//
//     ks::EventAnalytics::Initialize();
#pragma once

namespace ks
{

class EventAnalytics
{
public:
    static void Initialize();
    static bool IsInitialized();
    static void Shutdown();
};

}  // namespace ks
