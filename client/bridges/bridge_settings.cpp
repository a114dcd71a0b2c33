/*
 * Fetches the raw text of one settings record, from the built-in resources or the data folder, for
 * LoadSettings to merge.
 */
#include "client/bridges/bridge_settings.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"
#include "platform/storage/resources.h"

namespace Vantor {

std::optional<std::string> ReadSettingsText(std::string_view name, bool dataFolder) {
  // The name becomes part of a path, so one that fails the check counts as absent.
  if (!engine::IsSafeRelativePath(name)) return std::nullopt;
  if (!dataFolder) return engine::BuiltinResources::ReadText("Settings/" + std::string(name));
  return engine::ReadWholeFile(engine::Folders::persistentData() / "Settings" /
                               (std::string(name) + ".json"));
}

}  // namespace Vantor
