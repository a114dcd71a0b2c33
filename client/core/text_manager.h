#pragma once
// TextManager: the two text tables through which every visible text is looked up by number: the
// built-in table (local texts) and the one from the Scripts bundle. A missing number is empty
// text, never an error.
//
// Table format: a JSON array of {"INDEX": number, "STRING": text}. A number that repeats inside a
// file is an error: it is reported and the first text is kept. Loading a table again replaces it.

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/bundle_kinds.h"
#include "client/core/singleton.h"
#include "platform/json/record.h"

namespace Vantor {

struct STRING_DATA {
  int INDEX = 0;
  std::string STRING;
  VT_RECORD(STRING_DATA, INDEX, STRING)
};

class TextManager : public SingletonGameObject<TextManager> {
 public:
  // Each returns whether the table loaded without a problem.
  bool LoadLocalTextFile(std::string_view folder, std::string_view name);
  bool LoadBundleTextFile(kBUNDLE bundle, std::string_view path, std::string_view extension);
  bool LoadBundleTextFile(std::string_view bundle, std::string_view path, std::string_view extension);

  [[nodiscard]] std::string GetText(int index) const;
  [[nodiscard]] std::string GetBundleText(int index) const;
  // The local texts of `indexes` joined by line breaks; numbers without a text are skipped, and a
  // line break precedes every text found except the one of the list's first number.
  [[nodiscard]] std::string GetLocalText(const std::vector<int>& indexes) const;
  // The text of a number drawn evenly from min to max inclusive; empty when it has none.
  std::string GetRandomBundleText(int min, int max);
  std::string GetRandomLocalText(int min, int max);

  void SetRandomSeed(unsigned seed) { m_Random.seed(seed); }
  void DisposeObject() override;

  [[nodiscard]] std::size_t localTextCount() const { return m_DicLocalText.size(); }
  [[nodiscard]] std::size_t bundleTextCount() const { return m_DicBundleText.size(); }

 private:
  static bool ParseTable(std::string_view text, std::string_view source, std::map<int, std::string>& table);
  int Draw(int min, int max);

  std::map<int, std::string> m_DicLocalText;
  std::map<int, std::string> m_DicBundleText;
  std::mt19937 m_Random{std::random_device{}()};
};

// The bundle text of `index`, empty while no text manager exists (a screen drawn before start-up).
std::string BundleTextIfAny(int index);

}  // namespace Vantor
