// An action: something a state runs on entry or on exit, with an identity.
//
// A state keeps its entry and exit actions without duplicates, so an action
// has to know whether another one is "the same". The rule:
//
//   - Action::Bind<&T::Method>(object) is the pair (object, method). Two
//     bindings of the same method to the same object are equal however often
//     they are made; another object or another method makes another action.
//   - A plain function pointer is equal to an action made from the same
//     function pointer.
//   - Any other callable (a lambda, a functor) gets a fresh identity when it
//     becomes an Action. Copies of that Action are equal to it; an Action made
//     again from the same lambda expression is not.
//   - An empty Action is null, and the library rejects it where an action is
//     required. A null function pointer, an empty std::function and a binding
//     to a null object give an empty Action too.
//
// ToString() is the text form the duplicate messages print: the qualified
// method name for a binding ("GameRoot::ShowTutorial"), "function at 0x..."
// for a function pointer and "lambda #N" for any other callable.
//
//     configuration.OnEnter(Action::Bind<&GameRoot::ShowTutorial>(this))
//                  .OnEnter([this] { hint.Hide(); });
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "statemachine/compiler_spelling.h"

namespace Morvane::StateMachine
{

class Action;

namespace detail
{
template <class F>
inline constexpr bool IS_STD_FUNCTION = false;
template <class R, class... A>
inline constexpr bool IS_STD_FUNCTION<std::function<R(A...)>> = true;
}  // namespace detail

// Anything that can become an Action: a callable taking no arguments (its
// result, if any, is dropped), other than an Action or a null pointer.
template <class F>
concept ActionCallable =
    !std::same_as<std::remove_cvref_t<F>, Action> &&
    !std::is_null_pointer_v<std::remove_cvref_t<F>> && std::invocable<std::decay_t<F>&>;

class Action
{
public:
    Action() = default;
    Action(std::nullptr_t) {}

    template <ActionCallable F>
    Action(F&& callable);

    // An action calling object->*METHOD(); equal to every other binding of
    // METHOD to the same object.
    template <auto METHOD, class T>
    static Action Bind(T* object);

    // Runs the action; std::bad_function_call for an empty one.
    void operator()() const { call(); }

    explicit operator bool() const { return static_cast<bool>(call); }

    std::string ToString() const;

    friend bool operator==(const Action& left, const Action& right);

private:
    // Who the action is, independent of the std::function that runs it. A
    // binding is named by the address of its method's spelled name (one per
    // method, program-wide) and its object; a function pointer by its
    // address; any other callable by a number drawn once, when it is wrapped.
    struct Identity
    {
        const void* method = nullptr;
        std::string_view methodName;
        const void* object = nullptr;
        std::uintptr_t function = 0;
        std::uint64_t number = 0;
    };

    static std::uint64_t NextNumber();

    std::function<void()> call;
    Identity identity;
};

template <ActionCallable F>
Action::Action(F&& callable)
{
    using Callable = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Callable>)
    {
        const Callable pointer = callable;
        if (pointer == nullptr)
        {
            return;
        }
        identity.function = reinterpret_cast<std::uintptr_t>(pointer);
    }
    else
    {
        // An empty std::function is as null as an empty Action.
        if constexpr (detail::IS_STD_FUNCTION<Callable>)
        {
            if (!callable)
            {
                return;
            }
        }
        identity.number = NextNumber();
    }
    call = [target = Callable(std::forward<F>(callable))]() mutable { std::invoke(target); };
}

template <auto METHOD, class T>
Action Action::Bind(T* object)
{
    static_assert(
        std::is_member_function_pointer_v<decltype(METHOD)> && std::invocable<decltype(METHOD), T*>,
        "Bind takes a member function of the object's class with no arguments");
    Action action;
    if (object == nullptr)
    {
        return action;
    }
    constexpr std::string_view name = detail::QUALIFIED_SPELLING<METHOD>.View();
    action.identity.method = name.data();
    action.identity.methodName = name;
    action.identity.object = static_cast<const void*>(object);
    action.call = [object] { std::invoke(METHOD, object); };
    return action;
}

}  // namespace Morvane::StateMachine
