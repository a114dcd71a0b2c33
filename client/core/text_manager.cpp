/*
 * Loads numbered texts from JSON into two maps and looks them up. Both load paths fetch a text
 * asset and pass it to ParseTable, which fills a fresh map and puts it in place at the end. The
 * getters return copies, so a text a caller holds outlives a later load.
 */
#include "client/core/text_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/core/resource_manager.h"
#include "platform/json/fill.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

std::string Find(const std::map<int, std::string>& table, int index) {
  const auto it = table.find(index);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace

bool TextManager::ParseTable(std::string_view text, std::string_view source,
                             std::map<int, std::string>& table) {
  // With exceptions off, a syntax error gives a discarded value, which is not an array and so ends
  // in the error below. The table in use is then left as it was.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_array()) {
    engine::LogError("text table {} is not a JSON array", source);
    return false;
  }
  bool ok = true;
  std::map<int, std::string> loaded;
  for (const auto& row : json) {
    STRING_DATA data;
    engine::json::FillReport report;
    // INDEX defaults to 0, so a row that lacks it is turned away explicitly rather than stored
    // under number 0.
    if (!engine::json::Fill(data, row, &report) || !report.ok() || !row.contains("INDEX")) {
      engine::LogError("text table {}: row {} is not a text", source, row.dump());
      ok = false;
      continue;
    }
    if (!loaded.emplace(data.INDEX, std::move(data.STRING)).second) {
      engine::LogError("text table {}: number {} repeats; the first text is kept", source, data.INDEX);
      ok = false;
    }
  }
  // Good rows count even when others failed: of three rows with one broken, two texts replace the
  // old table and the result is false.
  table = std::move(loaded);
  return ok;
}

bool TextManager::LoadLocalTextFile(std::string_view folder, std::string_view name) {
  const std::string path = std::string(folder) + "/" + std::string(name);
  const auto asset = ResourceManager::Instance().LoadResource<engine::TextAsset>(path);
  if (!asset) {
    engine::LogError("text table {} is missing", path);
    return false;
  }
  return ParseTable(asset->text, path, m_DicLocalText);
}

bool TextManager::LoadBundleTextFile(kBUNDLE bundle, std::string_view path, std::string_view extension) {
  return LoadBundleTextFile(EnumName(bundle), path, extension);
}

bool TextManager::LoadBundleTextFile(std::string_view bundle, std::string_view path,
                                     std::string_view extension) {
  const auto asset = ResourceManager::Instance().LoadBundle<engine::TextAsset>(bundle, path, extension);
  if (!asset) {
    engine::LogError("text table {}{} is missing from bundle {}", path, extension, bundle);
    return false;
  }
  return ParseTable(asset->text, path, m_DicBundleText);
}

std::string TextManager::GetText(int index) const { return Find(m_DicLocalText, index); }
std::string TextManager::GetBundleText(int index) const { return Find(m_DicBundleText, index); }

std::string TextManager::GetLocalText(const std::vector<int>& indexes) const {
  std::string out;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const auto it = m_DicLocalText.find(indexes[i]);
    // With texts for 5 and 7, the list 5, 6, 7 gives both with one line break between them; the
    // list 6, 7 gives a line break and then the text of 7.
    if (it == m_DicLocalText.end()) continue;
    if (i > 0) out += '\n';
    out += it->second;
  }
  return out;
}

int TextManager::Draw(int min, int max) {
  // The distribution requires min not to exceed max, so a reversed pair is put in order: Draw(9,
  // 3) draws from 3 to 9.
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(m_Random);
}

std::string TextManager::GetRandomBundleText(int min, int max) { return GetBundleText(Draw(min, max)); }
std::string TextManager::GetRandomLocalText(int min, int max) { return GetText(Draw(min, max)); }

void TextManager::DisposeObject() {
  m_DicLocalText.clear();
  m_DicBundleText.clear();
  SingletonGameObject<TextManager>::DisposeObject();
}

std::string BundleTextIfAny(int index) {
  const TextManager* texts = TextManager::Existing();
  return texts != nullptr ? texts->GetBundleText(index) : std::string();
}

}  // namespace Vantor
