/*
 * Keeps one process-wide sheet callback; ConfirmShare hands it each share, and while none is set
 * answers Post before returning.
 */
#include "platform/services/share_sheet.h"

namespace engine {
namespace {

ShareSheet& Sheet() {
  static ShareSheet sheet;
  return sheet;
}

}  // namespace

void SetShareSheet(ShareSheet sheet) { Sheet() = std::move(sheet); }

void ConfirmShare(const std::string& service, std::function<void(ShareChoice)> done) {
  if (!Sheet()) {
    done(ShareChoice::Post);
    return;
  }
  Sheet()(service, std::move(done));
}

}  // namespace engine
