/*
 * Loads an authored scene whose component plays the stage's part in raising and calming anger. At
 * start it hands the thief to the controller and follower, then subscribes to the catch events.
 * Those handlers only note which vision cones see the thief; Update turns the notes into anger for
 * each policeman, frame by frame.
 */
#include "app/demos/actors_demo.h"

#include <algorithm>
#include <map>

#include "actors/player_controller.h"
#include "actors/player_follower.h"
#include "actors/policeman.h"
#include "game/game_settings.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/time.h"
#include "thief/events.h"

namespace app
{

namespace
{

using namespace ks;

class ActorsDemo : public Component
{
public:
    Ref<PlayerController> controller;
    Ref<PlayerFollower> follower;
    Ref<ThiefPlayer> thief;

private:
    void Start() override
    {
        if (controller && thief)
        {
            controller->SetCurrent(thief.Get());
        }
        if (follower && thief)
        {
            follower->CurrentPlayer = thief->GetTransform();
        }
        Thief::Events& events = Thief::Events::Instance();
        // The hub outlives the scene: the handlers go in OnDestroy.
        startId = events.StartCatch.Add([this](Trackable*, const Thief::CatchEventArgs& e)
                                        { seen[e.Catcher()] = true; });
        leaveId = events.LeaveCatchZone.Add([this](Trackable*, const Thief::CatchEventArgs& e)
                                            { seen[e.Catcher()] = false; });
    }

    void Update() override
    {
        const float catchTime = GameSettings::Instance().PolicemanSettings.CatchTime;
        const float dt = Time::DeltaTime();
        for (Policeman* cop : FindAllOfType<Policeman>())
        {
            // A cone that has reported nothing yet is inserted as false, so its policeman starts
            // unseen.
            const bool sees = seen[cop->GetFieldOfView()];
            // With a catch time of 2, a seen policeman gains 0.5 a second and an unseen one loses
            // 2 a second.
            const float next = sees ? cop->Angry() + dt / catchTime : cop->Angry() - catchTime * dt;
            // Skips frames of zero length and policemen who are already calm and see nobody.
            if (next != cop->Angry() && (sees || cop->Angry() > 0.0f))
            {
                cop->SetAngry(std::min(next, 0.99f));  // the demo has no arrest
            }
        }
    }

    void OnDestroy() override
    {
        Thief::Events& events = Thief::Events::Instance();
        events.StartCatch.Remove(startId);
        events.LeaveCatchZone.Remove(leaveId);
    }

    friend void Describe(Fields<ActorsDemo>& f);

    std::map<const FieldOfView*, bool> seen;
    // The ids that Add returned; Remove needs them to drop exactly these two handlers.
    Thief::EventList<Thief::CatchEventArgs>::HandlerId startId = 0;
    Thief::EventList<Thief::CatchEventArgs>::HandlerId leaveId = 0;
};

void Describe(Fields<ActorsDemo>& f)
{
    f.Field("controller", &ActorsDemo::controller);
    f.Field("follower", &ActorsDemo::follower);
    f.Field("thief", &ActorsDemo::thief);
}

const ComponentType<ActorsDemo> ACTORS_DEMO_COMPONENT("ActorsDemo");

}  // namespace

void LoadActorsDemo(Engine& engine)
{
    // The asset root and the scene loader are set up before the load is requested, since the scene
    // path is relative.
    Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    SceneFiles::Install(engine.Scenes());
    engine.Scenes().LoadSceneAsync(ACTORS_DEMO_SCENE);
}

}  // namespace app
