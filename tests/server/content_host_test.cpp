#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using ContentHostTest = ServerTest;

// The request line exactly as given: HTTP clients tidy "../" away before sending.
int RawStatus(int port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  if (::send(fd, request.data(), request.size(), 0) < 0) {
    ::close(fd);
    return -1;
  }
  char buffer[512] = {};
  const auto n = ::recv(fd, buffer, sizeof buffer - 1, 0);
  ::close(fd);
  if (n < 12) return -1;
  return std::stoi(std::string(buffer + 9, 3));
}

TEST_F(ContentHostTest, ServesFilesWholeAndByRange) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  std::ofstream(dir() / "content" / "AOS" / "3" / "scripts", std::ios::binary) << bytes;

  auto res = http().Get("/AOS/3/scripts");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(bytes.size()));
  EXPECT_EQ(res->body, bytes);

  res = http().Get("/AOS/3/scripts", {{"Range", "bytes=100000-100009"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 206);
  EXPECT_EQ(res->body, bytes.substr(100000, 10));
  EXPECT_EQ(res->get_header_value("Content-Range"), "bytes 100000-100009/200000");

  res = http().Get("/AOS/3/BundleData.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  res = http().Get("/AOS/3/missing");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST_F(ContentHostTest, NothingOutsideTheContentFolderIsReachable) {
  std::filesystem::create_symlink(dir() / "secret.txt", dir() / "content" / "AOS" / "3" / "link");
  for (const std::string target :
       {"/AOS/../secret.txt", "/AOS/3/../../../secret.txt", "/AOS/%2e%2e/%2e%2e/secret.txt", "/AOS/3/link",
        "/AOS/3/..%2f..%2f..%2fsecret.txt"}) {
    const int status = RawStatus(service().port(), target);
    EXPECT_TRUE(status == 403 || status == 400 || status == 404) << target << " gave " << status;
    EXPECT_NE(status, 200) << target;
  }
  EXPECT_EQ(RawStatus(service().port(), "/AOS/3/BundleData.json"), 200);
}

}  // namespace
}  // namespace backend::testing
