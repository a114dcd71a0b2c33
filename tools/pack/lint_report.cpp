/*
 * Gathers messages under one mutex, so several workers can add at once, and hands them back sorted
 * and without repeats. Error and Warning fill in a LintMessage and pass it to Add, and ToString
 * turns one into a line of output. The counts read the list as it was added, so an error reported
 * twice counts twice there.
 */
#include "tools/pack/lint_report.h"

#include <algorithm>
#include <tuple>

namespace pack {

std::string LintMessage::ToString() const {
  std::string out = file;
  // Zero means unknown here and for the row, so a message with only a file reads "a.json: error:
  // text".
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  if (row > 0) out += ": row " + std::to_string(row);
  if (!field.empty()) out += ": " + field;
  out += severity == Severity::kError ? ": error: " : ": warning: ";
  out += text;
  return out;
}

void LintReport::Add(LintMessage m) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(m));
}

void LintReport::Error(std::string file, int row, std::string field, std::string text) {
  Add({Severity::kError, std::move(file), 0, 0, row, std::move(field), std::move(text)});
}

void LintReport::Warning(std::string file, std::string text) {
  Add({Severity::kWarning, std::move(file), 0, 0, 0, "", std::move(text)});
}

std::vector<LintMessage> LintReport::Sorted() const {
  std::lock_guard lock(mutex_);
  auto out = messages_;
  std::sort(out.begin(), out.end(), [](const LintMessage& a, const LintMessage& b) {
    return std::tie(a.file, a.line, a.row, a.field, a.text) < std::tie(b.file, b.line, b.row, b.field, b.text);
  });
  // unique compares neighbours only, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const LintMessage& a, const LintMessage& b) { return a.ToString() == b.ToString(); }),
            out.end());
  return out;
}

int LintReport::errorCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(messages_.begin(), messages_.end(), [](const auto& m) { return m.severity == Severity::kError; }));
}

int LintReport::warningCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(messages_.size()) - static_cast<int>(std::count_if(
      messages_.begin(), messages_.end(), [](const auto& m) { return m.severity == Severity::kError; }));
}

}  // namespace pack
