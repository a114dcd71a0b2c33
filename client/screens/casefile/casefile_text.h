#pragma once
// Texts of the case-file screens: bundle texts by number, with "{0}", "{1}" ... filled in.

#include <initializer_list>
#include <string>
#include <string_view>

namespace Vantor::CaseFileText {

// The bundle text of `code`; empty when it has none.
std::string Bundle(int code);
// The bundle text of `code` formatted with the arguments.
std::string Bundle(int code, std::initializer_list<std::string_view> args);
// The decimal number read from `digits` ("621301" -> 621301); 0 when it is no number.
int Number(const std::string& digits);
// `value` in at least `width` digits, zero-padded.
std::string Digits(int value, int width);

}  // namespace Vantor::CaseFileText
