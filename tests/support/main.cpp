#include <gtest/gtest.h>

#include "platform/log/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests that expect an error count it; the noise of warnings is not needed on the console.
  engine::SetLogLevel(engine::LogLevel::kError);
  return RUN_ALL_TESTS();
}
