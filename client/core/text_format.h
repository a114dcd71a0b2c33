#pragma once
// Fills the numbered slots of a text ("{0}", "{1}", ...) as the content's texts write them. A slot
// with no argument is left as it is, so a text with stray braces still shows.

#include <initializer_list>
#include <string>
#include <string_view>

namespace Vantor {

std::string FormatText(std::string pattern, std::initializer_list<std::string_view> args);

}  // namespace Vantor
