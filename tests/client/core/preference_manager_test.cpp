/*
 * Tests PreferenceManager against a real file in the test's temporary folder. Records are kept as
 * text under their class name, plain or Base64, and values that cannot be read come back as
 * defaults, not as errors. The manager saves through the engine's shared store, so the tests can
 * damage its file, make the store read it again and compare what a separate store sees.
 */
#include "client/core/preference_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/core/tags.h"
#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "platform/storage/preferences.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

// A settings record shaped like the local settings the game keeps.
struct SETTINGS_DATA {
  // True by default, like VIBRATE, so a load that falls back to defaults can be told from a zeroed
  // record.
  bool BGM_SOUND = true;
  bool VIBRATE = true;
  int LOGIN_TYPE = 0;
  int BUNDLE_VERSION = 0;
  std::string NICK;
  // The struct's name is also the key it is stored under, so renaming it changes where its data is
  // looked up.
  VT_RECORD(SETTINGS_DATA, BGM_SOUND, VIBRATE, LOGIN_TYPE, BUNDLE_VERSION, NICK)
};

class PreferenceManagerTest : public engine::testing::EngineTest {
 protected:
  PreferenceManager& pm() { return PreferenceManager::Instance(); }
  std::filesystem::path File() const { return tempDir() / "data" / engine::PreferenceStore::kFileName; }
  // The shared store reads its file again, as on the next launch.
  void Relaunch() {
    // Asking for the shared store while the folder points elsewhere makes it let go of the loaded
    // file; after the switch back, the next use reads from disk. Without the call in between, the
    // change of folder would go unnoticed.
    engine::Folders::SetPersistentData(tempDir() / "elsewhere");
    (void)engine::PreferenceStore::Shared();
    engine::Folders::SetPersistentData(tempDir() / "data");
  }
};

TEST_F(PreferenceManagerTest, FreshInstallGivesDefaults) {
  EXPECT_FALSE(pm().HasKey<SETTINGS_DATA>());
  const auto settings = pm().Load<SETTINGS_DATA>(PreferenceManager::kTYPE::None);
  EXPECT_TRUE(settings.BGM_SOUND);
  EXPECT_TRUE(settings.VIBRATE);
  EXPECT_EQ(settings.LOGIN_TYPE, 0);
  EXPECT_EQ(settings.NICK, "");
  // A missing key reads as an empty JSON object, from which a record keeps its member defaults.
  EXPECT_EQ(pm().Load("Anything", PreferenceManager::kTYPE::None), "{}");
  EXPECT_EQ(pm().LoadString("Skip", "no"), "no");
  EXPECT_EQ(pm().LoadInt("NewEvidenceLobby", -1), -1);
}

TEST_F(PreferenceManagerTest, RecordsRoundTripUnderTheirClassName) {
  SETTINGS_DATA settings;
  settings.BGM_SOUND = false;
  settings.LOGIN_TYPE = 2;
  settings.NICK = "Rhee";
  // Both passes write the same key. Base64 comes last, and the check after the loop needs the
  // encoded text to be what is left.
  for (auto encryption : {PreferenceManager::kTYPE::None, PreferenceManager::kTYPE::Base64}) {
    ASSERT_TRUE(pm().Save(settings, encryption));
    EXPECT_TRUE(pm().HasKey("SETTINGS_DATA"));
    const auto back = pm().Load<SETTINGS_DATA>(encryption);
    EXPECT_FALSE(back.BGM_SOUND);
    EXPECT_EQ(back.LOGIN_TYPE, 2);
    EXPECT_EQ(back.NICK, "Rhee");
  }
  // Stored encoded, the text is not readable JSON.
  EXPECT_EQ(pm().LoadString("SETTINGS_DATA").find('{'), std::string::npos);
  // A broken name from outside is saved with its bad bytes replaced.
  settings.NICK = "Rh\xff" "ee";
  // The literal is split because a hex escape would swallow the following "ee". The byte FF cannot
  // occur in UTF-8 and comes back as the three bytes of U+FFFD, so five bytes become seven.
  ASSERT_TRUE(pm().Save(settings, PreferenceManager::kTYPE::None));
  EXPECT_EQ(pm().Load<SETTINGS_DATA>(PreferenceManager::kTYPE::None).NICK,
            "Rh\xEF\xBF\xBD"
            "ee");
}

TEST_F(PreferenceManagerTest, EnumerationKeysUseTheMemberName) {
  // The key is the text "Tutorial", so the enumeration and string forms reach the same entry.
  ASSERT_TRUE(pm().SaveInt(kTAG::Tutorial, 3));
  EXPECT_EQ(pm().LoadInt("Tutorial"), 3);
  EXPECT_TRUE(pm().HasKey(kTAG::Tutorial));
  ASSERT_TRUE(pm().SaveString(kTAG::UIRoot, "root"));
  EXPECT_EQ(pm().LoadString(kTAG::UIRoot), "root");
}

TEST_F(PreferenceManagerTest, UnreadableValuesGiveDefaultsAndADigestIsNeverStored) {
  ASSERT_TRUE(pm().SaveString("SETTINGS_DATA", "not base64 at all"));
  // Cleared so that the warning counted below comes from these loads.
  engine::ResetLogCounts();
  EXPECT_EQ(pm().Load("SETTINGS_DATA", PreferenceManager::kTYPE::Base64), "{}");
  EXPECT_TRUE(pm().Load<SETTINGS_DATA>(PreferenceManager::kTYPE::Base64).VIBRATE);
  EXPECT_GE(engine::LogWarningCount(), 1);
  ASSERT_TRUE(pm().SaveString("SETTINGS_DATA", "{\"LOGIN_TYPE\": "));
  EXPECT_EQ(pm().Load<SETTINGS_DATA>(PreferenceManager::kTYPE::None).LOGIN_TYPE, 0);
  // A digest cannot be turned back into the text, so Save refuses and leaves no key behind.
  EXPECT_FALSE(pm().Save("Secret", "{\"A\":1}", PreferenceManager::kTYPE::MD5));
  EXPECT_FALSE(pm().HasKey("Secret"));
}

TEST_F(PreferenceManagerTest, ADamagedFileReadsAsDefaultsAndTheNextSaveRepairsIt) {
  SETTINGS_DATA settings;
  settings.LOGIN_TYPE = 1;
  ASSERT_TRUE(pm().Save(settings, PreferenceManager::kTYPE::None));
  // Read inside a lambda so that the stream is closed before the file is overwritten.
  const std::string whole = [&] {
    std::ifstream in(File());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("\x01\x02garbage")}) {
    // The temporary stream closes at the end of this statement, so the damage is on disk before
    // Relaunch.
    std::ofstream(File(), std::ios::trunc) << damaged;
    Relaunch();
    EXPECT_EQ(pm().Load<SETTINGS_DATA>(PreferenceManager::kTYPE::None).LOGIN_TYPE, 0);
    // 4 differs from both the first saved 1 and the default 0.
    settings.LOGIN_TYPE = 4;
    ASSERT_TRUE(pm().Save(settings, PreferenceManager::kTYPE::None));
    // A new store built from the file shows that the save reached the disk and not just memory.
    EXPECT_EQ(engine::PreferenceStore(File()).GetString("SETTINGS_DATA"), pm().LoadString("SETTINGS_DATA"));
    EXPECT_EQ(pm().Load<SETTINGS_DATA>(PreferenceManager::kTYPE::None).LOGIN_TYPE, 4);
  }
}

}  // namespace
}  // namespace Vantor
