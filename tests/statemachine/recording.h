// Small fixtures shared by the state-machine tests: the enumerations of a
// toy flow, a log sink that records, a trace that hooks write into, and a
// controller that records its calls.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "statemachine/log_sink.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"

namespace Morvane::StateMachine::Fixtures
{

enum class States
{
    Default,
    Idle,
    Game,
    Win,
    Fail,
    AnyState,
};

enum class Triggers
{
    Init,
    Start,
    Finish,
    Lose,
    ExitRequest,
    Retry,
};

// Lines in the order written; log lines and hook calls can share one trace
// so that their relative order is checked too.
using Trace = std::vector<std::string>;

// Installs a sink that appends "log: <line>" to a trace while it lives, and
// puts the previous sink back afterwards.
class RecordingLogSink
{
public:
    explicit RecordingLogSink(Trace& trace) : previous(GetLogSink())
    {
        SetLogSink([&trace](std::string_view line)
                   { trace.push_back("log: " + std::string(line)); });
    }
    ~RecordingLogSink() { SetLogSink(previous); }
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;

private:
    LogSink previous;
};

struct TaggedEnterData : EnterDataBase
{
    explicit TaggedEnterData(std::string text) : tag(std::move(text)) {}
    std::string tag;
};

struct TaggedExitData : ExitDataBase
{
    explicit TaggedExitData(std::string text) : tag(std::move(text)) {}
    std::string tag;
};

inline std::string TagOf(const std::shared_ptr<EnterDataBase>& data)
{
    if (!data)
    {
        return "null";
    }
    auto tagged = std::dynamic_pointer_cast<TaggedEnterData>(data);
    return tagged ? tagged->tag : "untagged";
}

inline std::string TagOf(const std::shared_ptr<ExitDataBase>& data)
{
    if (!data)
    {
        return "null";
    }
    auto tagged = std::dynamic_pointer_cast<TaggedExitData>(data);
    return tagged ? tagged->tag : "untagged";
}

// Writes "<name>.OnEntered(<tag>)" and "<name>.OnExited" to a trace and
// answers OnExited with a record tagged "<name> exit data".
class RecordingController : public IStateController
{
public:
    RecordingController(std::string controllerName, Trace& into)
        : name(std::move(controllerName)), trace(into)
    {
    }

    void OnEntered(std::shared_ptr<EnterDataBase> data) override
    {
        trace.push_back(name + ".OnEntered(" + TagOf(data) + ")");
        received = std::move(data);
    }

    std::shared_ptr<ExitDataBase> OnExited() override
    {
        trace.push_back(name + ".OnExited");
        answered = std::make_shared<TaggedExitData>(name + " exit data");
        return answered;
    }

    std::shared_ptr<EnterDataBase> received;
    std::shared_ptr<ExitDataBase> answered;

private:
    std::string name;
    Trace& trace;
};

// Something to bind member actions to. It lives in a named namespace so the
// text form of its bindings is the same with every compiler.
struct Door
{
    void Open() { ++opened; }
    void Close() { ++closed; }
    void Peek() const {}

    int opened = 0;
    int closed = 0;
};

}  // namespace Morvane::StateMachine::Fixtures
