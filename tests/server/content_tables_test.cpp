/*
 * Checks how the economy's tables are loaded: from packed content, from the plain JSON sources
 * through a reader, and from damaged input. A reader is a function from a table's name to its
 * text, which lets a test supply tables without files. Loading yields a null pointer and an error
 * text on failure, whereas the library's Current yields just the null pointer.
 */
#include "server/economy/content_tables.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace backend::economy {
namespace {

namespace fs = std::filesystem;

// Nothing is returned for a file that cannot be opened, which keeps a missing table apart from an
// empty one.
std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef VT_PACKED_CONTENT
// The numbers are the demo content's own, so editing the demo means editing them here. Built only
// when that content is packed.
TEST(ContentTables, ReadsThePackedDemoAsTheClientDownloadsIt) {
  ContentLibrary library{fs::path(VT_PACKED_CONTENT)};
  const auto tables = library.Current();
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->version, ContentLibrary::NewestVersion(VT_PACKED_CONTENT));
  EXPECT_EQ(tables->Value(52002), 5);  // the rewarded ad's clovers
  // An unknown code gives no value, which differs from a value of 0.
  EXPECT_EQ(tables->Value(1), std::nullopt);
  const ShopRow* kit = tables->ShopByProduct(3301);
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->max_purchase, 1);
  ASSERT_EQ(kit->items.size(), 3u);
  EXPECT_EQ(kit->items[0].code, 2000);
  EXPECT_EQ(kit->items[0].qty, 300);
  ASSERT_NE(tables->Direction(1041), nullptr);
  EXPECT_EQ(tables->Direction(1041)->price, 5);      // a side story, in keys
  EXPECT_EQ(tables->Direction(1051)->type, 93);      // an ending
  EXPECT_EQ(tables->Episode(2032)->price, 50);
  EXPECT_EQ(tables->Choice(101)->price, 10);
  EXPECT_EQ(tables->Evidence(2)->key, 1);
  EXPECT_EQ(tables->Outfit(6013)->stdt, 1704067200000);
  EXPECT_EQ(tables->Investigation(2)->reward.size(), 2u);
  EXPECT_EQ(tables->BadEnding(1062)->scene, 2);
  ASSERT_NE(tables->Promotion("glasshouse://"), nullptr);
  EXPECT_EQ(tables->Promotion("glasshouse://")->item_qty, 20);
  EXPECT_EQ(tables->characters.size(), 8u);
  EXPECT_EQ(library.Current(), tables);  // loaded once, shared
}
#endif

TEST(ContentTables, TheSourcesReadAlikeThroughAReader) {
  std::string error;
  const auto tables = ContentTables::FromReader(
      [](std::string_view table) { return ReadText((fs::path(VT_DEMO_DIR) / "scripts" / "Scripts") / (std::string(table) + ".json")); },
      error);
  ASSERT_NE(tables, nullptr) << error;
  EXPECT_EQ(tables->Value(51302), 10);  // the heart's price in clovers
}

TEST(ContentTables, AMissingOrDamagedTableIsNamed) {
  std::string error;
  // A reader that finds nothing: the error must name VALUE.
  EXPECT_EQ(ContentTables::FromReader([](std::string_view) { return std::nullopt; }, error), nullptr);
  EXPECT_NE(error.find("VALUE"), std::string::npos);
  // The other tables are empty lists, so SHOP, an object where a list is due, is the one to be
  // named.
  const auto broken = ContentTables::FromReader(
      [](std::string_view table) -> std::optional<std::string> {
        if (table == "SHOP") return "{\"not\": \"a list\"}";
        return "[]";
      },
      error);
  EXPECT_EQ(broken, nullptr);
  EXPECT_NE(error.find("SHOP"), std::string::npos);
}

TEST(ContentTables, AVersionWithoutItsTablesLeavesTheLibraryEmpty) {
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("vt-tables-" + std::to_string(::getpid()));
  fs::create_directories(root / "AOS" / "4");
  {
    std::ofstream(root / "AOS" / "4" / "scripts", std::ios::binary) << "not a bundle";
  }
  std::string error;
  EXPECT_EQ(ContentTables::LoadVersion(root / "AOS" / "4", error), nullptr);
  EXPECT_FALSE(error.empty());
  ContentLibrary library{root};
  EXPECT_EQ(library.Current(), nullptr);
  // The newest version is judged by its folder, so 4 is found although its tables cannot be
  // loaded.
  EXPECT_EQ(ContentLibrary::NewestVersion(root), 4);
  fs::remove_all(root);
}

}  // namespace
}  // namespace backend::economy
