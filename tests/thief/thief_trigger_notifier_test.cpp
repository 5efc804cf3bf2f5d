/*
 * Checks that contacts of a trigger volume become TriggerEntered and TriggerExited events whose
 * sender is the volume's parent. A recorder subscribes to the shared event lists and keeps each
 * raise; the tests then move the volume in and out of a fixed zone, one frame per move, and
 * compare what was recorded. Contacts are found in the frame after a move, so each position needs
 * its own frame.
 */
#include "thief/thief_trigger_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/shape_colliders.h"
#include "support/engine_fixture.h"
#include "thief/events.h"

namespace
{

using ks::SceneObject;
using Thief::Events;
using Thief::TriggerEventArgs;

// Records every TriggerEntered / TriggerExited raise while it lives.
class TriggerEventsRecorder
{
public:
    // The handlers capture this, so the recorder must stay at one address for as long as they are
    // registered.
    TriggerEventsRecorder()
    {
        entered = Events::Instance().TriggerEntered.Add(
            [this](ks::Trackable* sender, const TriggerEventArgs& e)
            { Record("enter", sender, e); });
        exited = Events::Instance().TriggerExited.Add(
            [this](ks::Trackable* sender, const TriggerEventArgs& e)
            { Record("exit", sender, e); });
    }
    ~TriggerEventsRecorder()
    {
        // The event lists outlive the recorder; a handler left behind would write into a destroyed
        // object on the next raise, perhaps in another test.
        Events::Instance().TriggerEntered.Remove(entered);
        Events::Instance().TriggerExited.Remove(exited);
    }
    // A copy would hold the same handler ids and remove them a second time, while the handlers
    // still wrote to the first recorder.
    TriggerEventsRecorder(const TriggerEventsRecorder&) = delete;
    TriggerEventsRecorder& operator=(const TriggerEventsRecorder&) = delete;

    // The pointers are kept for comparing identity and are not followed.
    struct Raise
    {
        std::string what;
        ks::Trackable* sender;
        ks::Collider* other;
    };
    std::vector<Raise> raises;

private:
    void Record(const char* what, ks::Trackable* sender, const TriggerEventArgs& e)
    {
        raises.push_back({what, sender, e.Trigger().Get()});
    }

    Thief::EventList<TriggerEventArgs>::HandlerId entered = 0;
    Thief::EventList<TriggerEventArgs>::HandlerId exited = 0;
};

class ThiefTriggerNotifierTest : public ks::testing::EngineFixture
{
protected:
    // A static trigger zone at x = 5 with radius 1.
    ks::SphereCollider& MakeZone()
    {
        auto& zone = SceneObject::Create({.name = "Zone", .localPosition = {5, 0, 0}})
                         .AddComponent<ks::SphereCollider>();
        zone.SetRadius(1.0f);
        zone.SetTrigger(true);
        zone.SetStatic(true);
        return zone;
    }
    // The notifier on a trigger volume of radius 0.5, under parent when given.
    SceneObject& MakeVolume(ks::Transform* parent)
    {
        SceneObject& volume = SceneObject::Create({.name = "Reach", .parent = parent});
        auto& sphere = volume.AddComponent<ks::SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetTrigger(true);
        volume.AddComponent<Thief::ThiefTriggerNotifier>();
        return volume;
    }
};

TEST_F(ThiefTriggerNotifierTest, ContactsOfTheVolumeAreRaisedWithTheThiefAsSender)
{
    ks::SphereCollider& zone = MakeZone();
    SceneObject& thief = SceneObject::Create("Thief");
    MakeVolume(&thief.GetTransform());
    TriggerEventsRecorder recorder;
    // At the origin the volume is 5 from the zone's centre, well over the 1.5 at which they touch,
    // so nothing may be raised yet.
    Frames(1);
    EXPECT_TRUE(recorder.raises.empty());

    // Now the centres are 0.5 apart, which is an enter; the move back to the origin makes the
    // exit. Exactly two raises also rules out repeats.
    thief.GetTransform().SetPosition({4.5f, 0, 0});
    Frames(1);
    thief.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    ASSERT_EQ(recorder.raises.size(), 2u);
    EXPECT_EQ(recorder.raises[0].what, "enter");
    EXPECT_EQ(recorder.raises[0].sender, &thief.GetTransform());
    EXPECT_EQ(recorder.raises[0].other, &zone);
    EXPECT_EQ(recorder.raises[1].what, "exit");
    EXPECT_EQ(recorder.raises[1].sender, &thief.GetTransform());
    EXPECT_EQ(recorder.raises[1].other, &zone);
}

TEST_F(ThiefTriggerNotifierTest, AVolumeWithNoParentSpeaksForNobody)
{
    MakeZone();
    SceneObject& volume = MakeVolume(nullptr);
    TriggerEventsRecorder recorder;
    // The same spot that raised an enter for the parented volume, so the silence comes from the
    // missing parent and not from a missed contact.
    volume.GetTransform().SetPosition({4.5f, 0, 0});
    Frames(2);
    EXPECT_TRUE(recorder.raises.empty());
}

}  // namespace
