#pragma once
// Messages about the content, each naming the source file and, where it applies, the line and
// column, the row of a table (counted from 1 in file order) and the field.

#include <mutex>
#include <string>
#include <vector>

namespace pack {

enum class Severity { kError, kWarning };

struct LintMessage {
  Severity severity = Severity::kError;
  std::string file;   // relative to the source folder
  int line = 0;       // 0 when not known
  int column = 0;
  int row = 0;        // 0 when the message is about the whole file
  std::string field;  // "SELECT.SELECT_CODE", or empty
  std::string text;

  // "scripts/Scripts/DIR_1001.json: row 12: SELECT.SELECT_CODE: error: ..."
  [[nodiscard]] std::string ToString() const;
};

// Collects messages from several workers.
class LintReport {
 public:
  void Add(LintMessage m);
  void Error(std::string file, int row, std::string field, std::string text);
  void Warning(std::string file, std::string text);

  // Sorted by file, then line, row and text, so the output is the same on every run.
  [[nodiscard]] std::vector<LintMessage> Sorted() const;
  [[nodiscard]] int errorCount() const;
  [[nodiscard]] int warningCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<LintMessage> messages_;
};

}  // namespace pack
