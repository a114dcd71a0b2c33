#include "tests/support/engine_test.h"

#include <cstdlib>
#include <string>

#include "platform/app/device.h"
#include "platform/app/disposers.h"
#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "platform/templates/templates.h"

namespace engine::testing {

void EngineTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vt-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) FAIL() << "cannot make a temporary folder";
  temp_ = pattern;
  std::filesystem::create_directories(temp_ / "data");
  std::filesystem::create_directories(temp_ / "cache");
  Folders::Reset();
  Folders::SetPersistentData(temp_ / "data");
  Folders::SetCache(temp_ / "cache");
  Templates::SetStrict(true);
  Templates::ClearCache();
  Device::Reset();
  ResetLogCounts();
  app_ = std::make_unique<App>();
}

void EngineTest::TearDown() {
  Disposers::DisposeAll();
  app_.reset();
  Templates::SetSource(nullptr);
  Templates::ClearCache();
  Folders::Reset();
  std::error_code ec;
  std::filesystem::remove_all(temp_, ec);
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) app_->Tick(dt_);
}

void EngineTest::RunSeconds(double seconds) {
  double passed = 0;
  while (passed + 1e-9 < seconds) {
    app_->Tick(dt_);
    passed += dt_;
  }
}

}  // namespace engine::testing
