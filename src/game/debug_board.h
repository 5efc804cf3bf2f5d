// DebugBoard: an on-screen label with the time spent in each stage of the
// current attempt. Its authored text is the format: {0} the thief stage's
// seconds, {1} the runner stage's, {2} their sum, each written "N1"
// (one decimal, digits grouped):
//
//     "Thief {0} s  Runner {1} s  Total {2} s"   ->   "Thief 12.3 s  Runner 0.0 s  Total 12.3 s"
//
// It is shown only in development runs (kickstand --dev); otherwise it turns
// its object off when it wakes. The timers start at 0 with each scene load.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/text.h"

class DebugBoard : public ks::Component
{
public:
    float ThiefStage() const { return thiefStage; }
    float RunnerStage() const { return runnerStage; }

private:
    friend void Describe(ks::Fields<DebugBoard>& f);

    void Awake() override;
    void Update() override;

    float thiefStage = 0.0f;
    float runnerStage = 0.0f;
    std::string defaultText;
    ks::Ref<ks::Text> label;
};

void Describe(ks::Fields<DebugBoard>& f);
