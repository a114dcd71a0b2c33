#pragma once
// What the Facebook and Instagram posts share: the temporary picture that lives until the post
// reports, and the result texts the activity answers with.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Image;
}

namespace Vantor {

// The data folder, "/", a new GUID text, ".png".
std::filesystem::path NewTemporaryPicturePath();

// Writes the picture as PNG; false (logged) when there is none or it cannot be written.
bool WriteTemporaryPicture(const std::shared_ptr<const engine::Image>& texture,
                           const std::filesystem::path& path);

// Deletes the file when a path is held and clears the path.
void DeleteTemporaryPicture(std::string& path);

// 0 "Success", 1 "Cancel", 2 "Error"; none for any other text.
std::optional<int> PostResultCode(std::string_view result);

// A post's report: the picture goes in any case; a known result reaches the pending callback,
// which stays set.
template <class Result>
void FinishPost(std::string& picturePath, const std::function<void(Result)>& callback,
                const std::string& result) {
  DeleteTemporaryPicture(picturePath);
  if (result.empty() || !callback) return;
  if (const auto code = PostResultCode(result)) callback(static_cast<Result>(*code));
}

}  // namespace Vantor
