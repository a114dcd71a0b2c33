/*
 * Draws progress over a single terminal line and clears it at the end. Update decides whether a
 * redraw is worth it, Render builds the text, and Finish wipes it, at the latest from the
 * destructor.
 */
#include "tools/pack/progress.h"

#include <fmt/format.h>

#include <algorithm>

namespace pack {

ProgressBar::ProgressBar(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

ProgressBar::~ProgressBar() { Finish(); }

std::string ProgressBar::Render(std::size_t done, std::size_t total, const std::string& label, int width) {
  double part = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
  // With 12 of 24 and a width of 30, part is 0.5 and 15 cells are filled.
  int filled = static_cast<int>(part * width);
  return fmt::format("[{}{}] {:3}%  {}/{} {}", std::string(static_cast<std::size_t>(filled), '#'),
                     std::string(static_cast<std::size_t>(width - filled), '-'), static_cast<int>(part * 100), done,
                     total, label);
}

void ProgressBar::Update(std::size_t done, std::size_t total, const std::string& label) {
  if (!enabled_) return;
  int permille = total == 0 ? 1000 : static_cast<int>(done * 1000 / total);
  // Redraws only when the thousandth changes: of 5000 items, every fifth one. The last item is
  // drawn regardless.
  if (permille == lastPermille_ && done != total) return;
  lastPermille_ = permille;
  std::fprintf(out_, "\r\x1b[2K%s", Render(done, total, label, 30).c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  std::fprintf(out_, "\r\x1b[2K");
  std::fflush(out_);
  drawn_ = false;
}

}  // namespace pack
