#pragma once
// One fuzz case for the user-data merge: the input's sections (split at lines of "---") are a
// whole user-data answer, then update answers merged in turn; the first section is also taken as
// server data. Returns the first broken invariant, or empty text when the records stayed whole.

#include <string>
#include <string_view>

namespace Vantor::fuzz {

std::string RunDataMergeCase(std::string_view input);

}  // namespace Vantor::fuzz
