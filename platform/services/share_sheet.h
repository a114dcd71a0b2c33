#pragma once
// The desktop's share sheet: before a picture is posted to a social service, the player sees it
// and posts it, cancels, or makes the post fail as a phone without network would, so every answer
// a share can get can be played. The game installs the sheet; with none (tests, tools) a post
// goes out at once.

#include <functional>
#include <string>

namespace engine {

enum class ShareChoice { Post, Cancel, Fail };

// Shows the sheet for a share to `service` ("facebook", "instagram", "twitter") and answers once.
using ShareSheet = std::function<void(const std::string& service, std::function<void(ShareChoice)> done)>;

void SetShareSheet(ShareSheet sheet);
// Runs the installed sheet, or answers Post at once without one.
void ConfirmShare(const std::string& service, std::function<void(ShareChoice)> done);

}  // namespace engine
