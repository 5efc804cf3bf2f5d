// InplaceFunction: a move-only callable holder for the handlers, getters and
// setters the game stores while it plays (tween notifications and accessors,
// wait callbacks). A callable of up to `Capacity` bytes lives inside the
// holder; a bigger one goes to the block pool (block_pool.h). Either way,
// storing one allocates nothing from the heap once the pool has grown.
//
//     ks::InplaceFunction<void()> done = [self, coins] { self->Add(coins); };
//     if (done) { done(); }
//     ks::InplaceFunction<float(float)> ease = someStdFunction;   // kept as it is
//
// Like std::function it is called through a const holder, is empty by
// default or from nullptr, and is empty when made from an empty
// std::function or a null function pointer. Unlike it, it cannot be copied,
// so it takes callables that can only be moved, too.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/engine/block_pool.h"

namespace ks
{

// Six pointers: a weak handle and a shared state, or a std::function and a
// handle, fit without a pool block.
inline constexpr std::size_t INPLACE_FUNCTION_CAPACITY = 48;

template <class Signature, std::size_t Capacity = INPLACE_FUNCTION_CAPACITY>
class InplaceFunction;

namespace detail
{
template <class T>
struct IsStdFunction : std::false_type
{
};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type
{
};
template <class T>
struct IsInplaceFunction : std::false_type
{
};
template <class Signature, std::size_t Capacity>
struct IsInplaceFunction<InplaceFunction<Signature, Capacity>> : std::true_type
{
};
}  // namespace detail

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity>
{
public:
    // Whether a callable of type F is held inside, without a pool block.
    template <class F>
    static constexpr bool FITS_INSIDE = sizeof(F) <= Capacity &&
                                        alignof(F) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<F>;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!detail::IsInplaceFunction<std::decay_t<F>>::value &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InplaceFunction(F&& callable)
    {
        using Stored = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> ||
                      detail::IsStdFunction<Stored>::value)
        {
            if (!callable)
            {
                return;
            }
        }
        if constexpr (FITS_INSIDE<Stored>)
        {
            ::new (static_cast<void*>(storage)) Stored(std::forward<F>(callable));
            ops = &INSIDE_OPS<Stored>;
        }
        else
        {
            void* block = AllocateBlock(sizeof(Stored));
            try
            {
                ::new (block) Stored(std::forward<F>(callable));
            }
            catch (...)
            {
                FreeBlock(block, sizeof(Stored));
                throw;
            }
            *reinterpret_cast<void**>(storage) = block;
            ops = &POOLED_OPS<Stored>;
        }
    }

    InplaceFunction(InplaceFunction&& other) noexcept { TakeFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }
    template <class F>
    requires(!detail::IsInplaceFunction<std::decay_t<F>>::value &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InplaceFunction& operator=(F&& callable)
    {
        // Built first: the callable may be (or hold) what this one holds.
        InplaceFunction replacement(std::forward<F>(callable));
        Reset();
        TakeFrom(replacement);
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops != nullptr; }
    friend bool operator==(const InplaceFunction& function, std::nullptr_t) noexcept
    {
        return !function;
    }

    // Calling an empty one throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const
    {
        if (ops == nullptr)
        {
            throw std::bad_function_call();
        }
        return ops->call(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

private:
    struct Ops
    {
        R (*call)(void* storage, Args&&... args);
        // Moves the callable from one holder's storage into another's empty
        // storage and leaves the first without it.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    // A callable whose result is not wanted (R is void) has it dropped.
    template <class F>
    static R Call(F& callable, Args&&... args)
    {
        if constexpr (std::is_void_v<R>)
        {
            std::invoke(callable, std::forward<Args>(args)...);
        }
        else
        {
            return std::invoke(callable, std::forward<Args>(args)...);
        }
    }

    template <class F>
    static F& Inside(void* at)
    {
        return *std::launder(reinterpret_cast<F*>(at));
    }
    template <class F>
    static F& Pooled(void* at)
    {
        return *static_cast<F*>(*reinterpret_cast<void**>(at));
    }

    template <class F>
    static constexpr Ops INSIDE_OPS{
        [](void* at, Args&&... args) -> R { return Call(Inside<F>(at), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept
        {
            ::new (to) F(std::move(Inside<F>(from)));
            Inside<F>(from).~F();
        },
        [](void* at) noexcept { Inside<F>(at).~F(); },
    };

    template <class F>
    static constexpr Ops POOLED_OPS{
        [](void* at, Args&&... args) -> R { return Call(Pooled<F>(at), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept
        { *reinterpret_cast<void**>(to) = *reinterpret_cast<void**>(from); },
        [](void* at) noexcept
        {
            F* held = &Pooled<F>(at);
            held->~F();
            FreeBlock(held, sizeof(F));
        },
    };

    void TakeFrom(InplaceFunction& other) noexcept
    {
        if (other.ops != nullptr)
        {
            other.ops->move(other.storage, storage);
            ops = std::exchange(other.ops, nullptr);
        }
    }

    void Reset() noexcept
    {
        // Emptied before the callable goes: its destructor may reach back
        // into whatever holds this function.
        if (const Ops* held = std::exchange(ops, nullptr))
        {
            held->destroy(storage);
        }
    }

    static_assert(Capacity >= sizeof(void*), "a pooled callable's block is named inside");
    alignas(std::max_align_t) unsigned char storage[Capacity];
    const Ops* ops = nullptr;
};

}  // namespace ks
