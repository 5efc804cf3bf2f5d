// AttributionAnalytics: the second SDK stand-in. The game only initialises
// it at start-up; it records nothing and sends nothing.
//
//     ks::AttributionAnalytics::Initialize();
#pragma once

namespace ks
{

class AttributionAnalytics
{
public:
    static void Initialize();
    static bool IsInitialized();
};

}  // namespace ks
