// Calls whose arguments are copies in memory, built with the browser build's
// flags and run under Node by tests/web/calls.test.mjs.
//
// WebAssembly passes a by-value struct (a Ref, and std::shared_ptr, which
// this libc++ passes as plainly as a struct of two pointers) as a pointer to
// a copy the caller makes on its stack. This compiler, asked for tail calls
// (cmake/Emscripten.cmake), also turned a call in tail position into a tail
// call when it carried such a copy: the caller's stack was released before
// the callee ran, so the callee's own frame, or the frames of what it
// called, wrote over its argument. Every virtual call through a second base
// class's adjustment stub was one: that is how the thief's and the ride's
// entry data were overwritten. Each case below reports false when an argument
// changed under the callee.
#include <cstdio>
#include <memory>

namespace
{

struct Ref
{
    const void* target = nullptr;
    unsigned index = 0;
    unsigned generation = 0;
};

struct EntryData
{
    int value = 7;
};

// Uses a good deal of stack below the caller's frame.
__attribute__((noinline)) void UseStack()
{
    volatile unsigned char stack[512];
    for (auto& byte : stack)
    {
        byte = 0xAB;
    }
}

__attribute__((noinline)) bool ReadRef(Ref ref, const void* expected)
{
    UseStack();
    return ref.target == expected && ref.index == 3 && ref.generation == 4;
}

// The call is the last thing this function does.
__attribute__((noinline)) bool ForwardRef(Ref ref, const void* expected)
{
    ref.generation = 4;
    return ReadRef(ref, expected);
}

bool RefForwardedInTailPosition()
{
    const int target = 0;
    return ForwardRef(Ref{&target, 3, 0}, &target);
}

struct Named
{
    virtual ~Named() = default;
    int id = 1;
};

struct State
{
    virtual ~State() = default;
    virtual bool Entered(std::shared_ptr<EntryData> data, const EntryData* expected) = 0;
};

// State is the second base: a call through a State pointer goes through a
// stub that adjusts `this` and then calls Entered.
struct Controller : Named, State
{
    __attribute__((noinline)) bool Entered(std::shared_ptr<EntryData> data,
                                           const EntryData* expected) override
    {
        // Locals of its own, a by-value Ref handed on (as StartRoutine(DoControl(bicycle))
        // does), and deeper calls.
        const void* self = this;
        const bool refArrived = ReadRef(Ref{self, 3, 4}, self);
        UseStack();
        return refArrived && data.get() == expected && (data == nullptr || data->value == 7);
    }
};

__attribute__((noinline)) bool Enter(State& state, std::shared_ptr<EntryData> data)
{
    const EntryData* expected = data.get();
    return state.Entered(std::move(data), expected);
}

bool EntryDataThroughSecondBase()
{
    Controller controller;
    return Enter(controller, std::make_shared<EntryData>()) && Enter(controller, nullptr);
}

struct Case
{
    const char* name;
    bool (*run)();
};

}  // namespace

int main()
{
    const Case cases[] = {
        {"a by-value struct forwarded in tail position", RefForwardedInTailPosition},
        {"entry data through a second base's virtual call", EntryDataThroughSecondBase},
    };
    int failures = 0;
    for (const Case& check : cases)
    {
        const bool passed = check.run();
        std::printf("%s: %s\n", passed ? "ok" : "FAILED", check.name);
        failures += passed ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
