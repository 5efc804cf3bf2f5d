// TweenHandler: a tween's notification handler (start, completion, waypoint),
// called where it is kept instead of from a copy. A handler may set another
// one, or none, for its own tween while it runs: the new one takes over when
// the running call returns, so a running handler is never destroyed or moved
// under itself. Internal to the tween library.
#pragma once

#include <utility>

#include "platform/engine/inplace_function.h"

namespace ks
{

template <class... Args>
class TweenHandler
{
public:
    using Function = InplaceFunction<void(Args...)>;

    void Set(Function handler)
    {
        if (calls > 0)
        {
            replacement = std::move(handler);
            replaced = true;
            return;
        }
        current = std::move(handler);
    }
    explicit operator bool() const { return static_cast<bool>(current); }

    void operator()(Args... args)
    {
        ++calls;
        const Ending ending{*this};
        current(args...);
    }

private:
    struct Ending
    {
        TweenHandler& handler;
        ~Ending()
        {
            if (--handler.calls == 0 && handler.replaced)
            {
                handler.replaced = false;
                handler.current = std::move(handler.replacement);
            }
        }
    };

    Function current;
    Function replacement;
    int calls = 0;
    bool replaced = false;
};

}  // namespace ks
