/*
 * Checks that files in the content folder are served whole or in part, and that requests cannot
 * lead out of it. Ordinary downloads go through the HTTP client, while paths with dots in them go
 * over a raw connection so that they arrive unaltered. The range parser is then tried by itself on
 * many headers, which needs no running server.
 */
#include "server/content_host.h"

#include <fstream>

#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using ContentHostTest = ServerTest;

// The request line exactly as given: HTTP clients tidy "../" away before sending.
int RawStatus(int port, const std::string& target) {
  RawConnection c(port);
  // A failed connection gives -1, which is none of the statuses the callers accept, so it cannot
  // pass for a refusal.
  if (!c.ok() || !c.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")) return -1;
  return c.Read().status;
}

TEST_F(ContentHostTest, ServesFilesWholeAndByRange) {
  std::string bytes;
  // Multiplying by 7 runs through all 256 byte values before repeating, so a slice that is off by
  // one differs from the expected bytes. Zeros and line ends occur too, hence the binary mode.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  std::ofstream(dir() / "content" / "AOS" / "3" / "scripts", std::ios::binary) << bytes;

  auto res = http().Get("/AOS/3/scripts");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(bytes.size()));
  EXPECT_EQ(res->body, bytes);

  // Both ends are included: 100000 to 100009 is ten bytes.
  res = http().Get("/AOS/3/scripts", {{"Range", "bytes=100000-100009"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 206);
  EXPECT_EQ(res->body, bytes.substr(100000, 10));
  EXPECT_EQ(res->get_header_value("Content-Range"), "bytes 100000-100009/200000");

  // A range that starts past the end cannot be met; the answer says how long the file is.
  for (const std::string range : {"bytes=200000-", "bytes=200000-200010", "bytes=-0"}) {
    // The last byte is number 199999, so a start of 200000 is already past the end, and a suffix
    // of zero bytes asks for nothing.
    res = http().Get("/AOS/3/scripts", {{"Range", range}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 416) << range;
    EXPECT_EQ(res->get_header_value("Content-Range"), "bytes */200000") << range;
  }
  res = http().Get("/AOS/3/scripts", {{"Range", "bytes=-10"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 206);
  EXPECT_EQ(res->body, bytes.substr(199990));

  res = http().Get("/AOS/3/BundleData.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  res = http().Get("/AOS/3/missing");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST_F(ContentHostTest, NothingOutsideTheContentFolderIsReachable) {
  // The link itself lies inside the folder and its path has no dots; only where it leads gives it
  // away.
  std::filesystem::create_symlink(dir() / "secret.txt", dir() / "content" / "AOS" / "3" / "link");
  for (const std::string target :
       {"/AOS/../secret.txt", "/AOS/3/../../../secret.txt", "/AOS/%2e%2e/%2e%2e/secret.txt", "/AOS/3/link",
        "/AOS/3/..%2f..%2f..%2fsecret.txt"}) {
    const int status = RawStatus(service().port(), target);
    EXPECT_TRUE(status == 403 || status == 400 || status == 404) << target << " gave " << status;
    EXPECT_NE(status, 200) << target;
  }
  // Shows that the raw requests do work, so the refusals above are due to their targets.
  EXPECT_EQ(RawStatus(service().port(), "/AOS/3/BundleData.json"), 200);
}

TEST(ByteRange, WhatARangeHeaderAsksOfAFile) {
  using Kind = ByteRange::Kind;
  struct Case {
    const char* header;
    std::uint64_t size;
    Kind kind;
    std::uint64_t first, last;
  };
  // With 429 bytes, the last 100 are 329 to 428, and a suffix of 1000 is cut to the whole file,
  // still as a part. The twenty-digit start does not fit in 64 bits but counts as past the end,
  // not as malformed. An empty file has no byte 0 to offer, and a list of several ranges is
  // answered with the whole file.
  const Case cases[] = {
      {"", 429, Kind::kWhole, 0, 0},
      {"bytes=0-", 429, Kind::kPart, 0, 428},
      {"bytes=10-19", 429, Kind::kPart, 10, 19},
      {"bytes=400-9999", 429, Kind::kPart, 400, 428},   // the end is clipped to the file
      {"bytes=429-", 429, Kind::kUnsatisfiable, 0, 0},  // once answered with a length of 2^64 - 1
      {"bytes=99999999999999999999-", 429, Kind::kUnsatisfiable, 0, 0},
      {"bytes=-100", 429, Kind::kPart, 329, 428},
      {"bytes=-1000", 429, Kind::kPart, 0, 428},
      {"bytes=-0", 429, Kind::kUnsatisfiable, 0, 0},
      {"bytes=0-", 0, Kind::kUnsatisfiable, 0, 0},
      {"bytes=20-10", 429, Kind::kWhole, 0, 0},  // malformed ranges are ignored
      {"bytes=a-", 429, Kind::kWhole, 0, 0},
      {"bytes=5-x", 429, Kind::kWhole, 0, 0},
      {"bytes=-", 429, Kind::kWhole, 0, 0},
      {"items=0-5", 429, Kind::kWhole, 0, 0},
      {"bytes=0-5,10-20", 429, Kind::kWhole, 0, 0},
  };
  for (const auto& c : cases) {
    const auto r = ParseByteRange(c.header, c.size);
    EXPECT_EQ(r.kind, c.kind) << c.header;
    // The bounds are compared for a part only; in the other rows the zeros are fillers.
    if (c.kind == Kind::kPart) {
      EXPECT_EQ(r.first, c.first) << c.header;
      EXPECT_EQ(r.last, c.last) << c.header;
    }
  }
}

}  // namespace
}  // namespace backend::testing
