/*
 * Checks how an activator switches its scene object on and off around a show or hide that may last
 * many frames, and what happens when a new call interrupts a running one. The tests keep the
 * returned tasks, end the scripted animations by hand, and compare task state, object state and a
 * shared trace of hook calls. Order matters in that trace, because it shows which activator was
 * stopped or started first.
 */
#include "ui/ui_activator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/completion_source.h"
#include "support/engine_fixture.h"
#include "support/lifecycle_trace.h"

namespace
{

using ks::SceneObject;

// An activator kind whose show and hide last until the test ends them, and
// which writes what happens to it into a shared trace.
class ScriptedActivator : public UI::UIActivator
{
public:
    // Must be set before the first Activate or Deactivate, because Record writes through it
    // without a null check.
    std::vector<std::string>* trace = nullptr;

    void FinishShow() { show->SetResult(); }
    void FinishHide() { hide->SetResult(); }

protected:
    ks::Task<> ShowAnimation() override
    {
        Record("Show");
        // Each run gets a new source, since one that already has its result could not hold the
        // next show open.
        show = std::make_unique<ks::CompletionSource>();
        return show->Wait();
    }
    ks::Task<> HideAnimation() override
    {
        Record("Hide");
        hide = std::make_unique<ks::CompletionSource>();
        return hide->Wait();
    }
    // As a real animation does, stopping ends the awaitable.
    void ImmediateStopShowAnimation(bool complete) override
    {
        // The flag is part of the entry, so a plain "StopShow" in an expected trace also proves
        // that complete was false.
        Record(complete ? "StopShow(complete)" : "StopShow");
        show->SetResult();
    }
    void ImmediateStopHideAnimation(bool complete) override
    {
        Record(complete ? "StopHide(complete)" : "StopHide");
        hide->SetResult();
    }

private:
    // The object's name comes first so that several activators can share one trace, as in
    // "Row.Show".
    void Record(const std::string& what) { trace->push_back(GetObject().Name() + "." + what); }

    // Both sources exist from the start, so finishing or stopping before any animation has run
    // does not dereference null.
    std::unique_ptr<ks::CompletionSource> show = std::make_unique<ks::CompletionSource>();
    std::unique_ptr<ks::CompletionSource> hide = std::make_unique<ks::CompletionSource>();
};

class UIActivatorTest : public ks::testing::EngineFixture
{
protected:
    ScriptedActivator& Scripted(const std::string& name, ks::Transform* parent = nullptr)
    {
        SceneObject& object = SceneObject::Create({.name = name, .parent = parent});
        auto& activator = object.AddComponent<ScriptedActivator>();
        activator.trace = &trace;
        return activator;
    }

    std::vector<std::string> trace;
};

TEST_F(UIActivatorTest, PlainActivatorShowsAndHidesAtOnce)
{
    SceneObject& panel = SceneObject::Create({.name = "Panel", .active = false});
    auto& activator = panel.AddComponent<UI::UIActivator>();

    // No frame is run between the call and the checks, so the base activator has to finish inside
    // Activate itself.
    const ks::Task<> shown = activator.Activate();
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(activator.IsCompleted());

    const ks::Task<> hidden = activator.Deactivate();
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(activator.IsCompleted());
}

TEST_F(UIActivatorTest, IsCompletedOnlyAfterACallThatRanToItsEnd)
{
    ScriptedActivator& panel = Scripted("Panel");
    const ks::Task<> shown = panel.Activate();
    Frames(3);
    EXPECT_FALSE(panel.IsCompleted()) << "the show is still running";
    EXPECT_FALSE(shown.IsCompleted());

    // The result alone resumes the waiting call: no frame passes before the task and the activator
    // report completion.
    panel.FinishShow();
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(panel.IsCompleted());

    const ks::Task<> hidden = panel.Deactivate();
    EXPECT_FALSE(panel.IsCompleted()) << "a new call clears it at once";
    // This stops the pending hide, which ends the task held in hidden, and then starts a show that
    // is still open.
    panel.Activate().Forget();
    EXPECT_TRUE(hidden.IsCompleted()) << "the interrupted call has ended";
    EXPECT_FALSE(panel.IsCompleted()) << "an interrupted call never sets it";
    panel.FinishShow();
    EXPECT_TRUE(panel.IsCompleted());
}

TEST_F(UIActivatorTest, DeactivateDuringTheShowStopsItWhereItIs)
{
    ScriptedActivator& panel = Scripted("Panel");
    const ks::Task<> shown = panel.Activate();
    const ks::Task<> hidden = panel.Deactivate();

    EXPECT_TRUE(shown.IsCompleted()) << "interrupted inside the new call";
    EXPECT_EQ(trace, (std::vector<std::string>{"Panel.Show", "Panel.StopShow", "Panel.Hide"}));
    EXPECT_TRUE(panel.GetObject().ActiveSelf()) << "turned off only when the hide ends";

    panel.FinishHide();
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(panel.GetObject().ActiveSelf());
    EXPECT_TRUE(panel.IsCompleted());
}

TEST_F(UIActivatorTest, ActivateDuringTheHideTurnsTheObjectOffAndOnAgain)
{
    ScriptedActivator& panel = Scripted("Panel");
    // The probe writes to the same trace as the activator, which places the object's enable and
    // disable among the animation hooks.
    panel.GetObject().AddComponent<ks::testing::TraceProbe>(trace);
    panel.Activate().Forget();
    panel.FinishShow();
    const ks::Task<> hidden = panel.Deactivate();
    // Drops the entries from the setup, so the comparison below covers only the interrupting call.
    trace.clear();

    const ks::Task<> shown = panel.Activate();
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_EQ(trace, (std::vector<std::string>{"Panel.StopHide", "Panel.OnDisable",
                                               "Panel.OnEnable", "Panel.Show"}));
    EXPECT_TRUE(panel.GetObject().ActiveSelf());
    EXPECT_FALSE(shown.IsCompleted()) << "the show plays";
    panel.FinishShow();
    EXPECT_TRUE(panel.IsCompleted());
}

TEST_F(UIActivatorTest, SubActivatorsFollowToAnyDepth)
{
    ScriptedActivator& panel = Scripted("Panel");
    ScriptedActivator& row = Scripted("Row", &panel.GetTransform());
    ScriptedActivator& icon = Scripted("Icon", &row.GetTransform());
    panel.subActivators = {&row};
    row.subActivators = {&icon};
    panel.GetObject().SetActive(false);

    const ks::Task<> shown = panel.Activate();
    EXPECT_EQ(trace, (std::vector<std::string>{"Panel.Show", "Row.Show", "Icon.Show"}));
    // The middle level is left until last: with panel and icon done, the outer task still waits
    // for row.
    panel.FinishShow();
    icon.FinishShow();
    EXPECT_FALSE(shown.IsCompleted()) << "the row has not finished";
    row.FinishShow();
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(panel.IsCompleted() && row.IsCompleted() && icon.IsCompleted());

    panel.Deactivate().Forget();
    trace.clear();
    panel.Activate().Forget();
    // A parent stops its hide and starts its show before its sub-activator is reached, so the
    // entries come in pairs from the top down.
    EXPECT_EQ(trace, (std::vector<std::string>{"Panel.StopHide", "Panel.Show", "Row.StopHide",
                                               "Row.Show", "Icon.StopHide", "Icon.Show"}))
        << "each level interrupts its own call";
}

TEST_F(UIActivatorTest, ADestroyedSubActivatorLetsItsParentFinish)
{
    ScriptedActivator& panel = Scripted("Panel");
    // Icon has no transform parent here, so the subActivators entry is its only link to the panel.
    ScriptedActivator& icon = Scripted("Icon");
    panel.subActivators = {&icon};
    const ks::Task<> shown = panel.Activate();
    panel.FinishShow();

    // Icon's show is never finished, so only its destruction can release the panel. The icon
    // reference must not be used after this.
    ks::Destroy(icon.GetObject());
    Frames(1);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(panel.IsCompleted());
}

}  // namespace
