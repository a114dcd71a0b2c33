#pragma once
// The generic popup as a question: the local text with Yes and No; Yes runs `yes`, No only closes.

#include <functional>

namespace Vantor {

// False (and logged) when there is no generic popup to ask with.
bool AskYesNo(int localTextCode, std::function<void()> yes);

}  // namespace Vantor
