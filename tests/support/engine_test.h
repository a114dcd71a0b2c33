#pragma once
// The fixture every test stands on: a fresh app and scene, temporary data folders, fixed frame
// times, strict templates, and every registered singleton disposed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/app/app.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `n` frames of the fixed frame time.
  void Frames(int n = 1);
  // Runs frames until `seconds` of frame time have passed.
  void RunSeconds(double seconds);
  void SetFrameTime(double dt) { dt_ = dt; }
  [[nodiscard]] double frameTime() const { return dt_; }

  App& app() { return *app_; }
  Scene& scene() { return app_->scene(); }
  [[nodiscard]] const std::filesystem::path& tempDir() const { return temp_; }

 private:
  std::unique_ptr<App> app_;
  std::filesystem::path temp_;
  double dt_ = 1.0 / 60.0;
};

}  // namespace engine::testing
