/*
 * Concatenates string pieces in two passes, measuring before copying.
 */
#include "statemachine/message_text.h"

namespace Morvane::StateMachine
{

std::string JoinText(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
    {
        size += piece.size();
    }
    std::string text;
    // For "lambda #" and "12" this reserves 10 characters, so no append reallocates.
    text.reserve(size);
    for (std::string_view piece : pieces)
    {
        text.append(piece);
    }
    return text;
}

}  // namespace Morvane::StateMachine
