#pragma once
// Hands an address (a web page, a mailto: link) to the system: the desktop's browser or mail
// program, or a new tab of the page's browser.

#include <string>

namespace engine {

// False with the reason in `error` when the system would not take it.
bool OpenUrl(const std::string& url, std::string& error);

}  // namespace engine
