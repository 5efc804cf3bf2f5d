// ICopTriggerCatcher: what a policeman needs of the cop-trigger catcher on
// his object, the component that plays a scripted scene of his patrol. The
// policeman finds it on his own object; the catcher implements this.
//
//     if (catcher != nullptr && !catcher->IsPlaying()) { /* turn toward the waypoint */ }
//     catcher->Stop();   // he turned angry: the scene ends now
#pragma once

class ICopTriggerCatcher
{
public:
    virtual ~ICopTriggerCatcher() = default;
    // Ends the scene that plays, if any.
    virtual void Stop() = 0;
    // A scene plays (the catcher's current trigger is set).
    virtual bool IsPlaying() const = 0;
};
