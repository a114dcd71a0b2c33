#pragma once
// A one-line progress bar, redrawn in place; silent unless the stream is a terminal.

#include <cstddef>
#include <cstdio>
#include <string>

namespace pack {

class ProgressBar {
 public:
  ProgressBar(std::FILE* out, bool enabled);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(std::size_t done, std::size_t total, const std::string& label);
  // Clears the line, so the next output starts at its left edge.
  void Finish();

  // "[##########----------]  50%  12/24 label" for a bar of `width` cells.
  static std::string Render(std::size_t done, std::size_t total, const std::string& label, int width);

 private:
  std::FILE* out_;
  bool enabled_;
  bool drawn_ = false;
  int lastPermille_ = -1;
};

}  // namespace pack
