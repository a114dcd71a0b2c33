#pragma once
// Why a rule refused a request: the answer's error code and, for the server's log only, the reason.

#include <optional>
#include <string>

namespace backend::economy {

struct Refusal {
  int code = 0;
  std::string why;
};

// None: the rule lets the request pass.
using Verdict = std::optional<Refusal>;

}  // namespace backend::economy
