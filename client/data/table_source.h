#pragma once
// Where table texts come from. The game reads them from the downloaded bundles through the resource
// manager; a test installs its own reader with the same contract.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor::TableSource {

// The text asset at `path` + `extension` in the bundle category `bundle` ("Scripts"), or none.
using Reader = std::function<std::optional<std::string>(std::string_view bundle, std::string_view path,
                                                        std::string_view extension)>;

std::optional<std::string> Read(std::string_view bundle, std::string_view path, std::string_view extension);

// Replaces the reader until ResetReader; the test fixture's disposal resets it too.
void SetReader(Reader reader);
void ResetReader();

}  // namespace Vantor::TableSource
