// Kills the server program with SIGKILL while updates are acknowledged, restarts it over the same
// data, and looks for every acknowledged update.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "tests/server/server_fixture.h"
#include "tests/server/store_kinds.h"

extern char** environ;

namespace backend::testing {
namespace {

// A server process started by the test, with the port and key it announced. If the start fails,
// `port` stays 0, which callers check. Nothing stops the process when this object goes away: Kill
// has to be called.
struct Program {
  pid_t pid = -1;
  int port = 0;
  std::string api_key;

  // `db` is the --db setting; `settings_dir` holds the settings file.
  static Program Start(const std::string& db, const std::filesystem::path& settings_dir) {
    Program p;
    int out[2];
    if (pipe(out) != 0) return p;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's writing end, the reading end is closed and
    // error output is dropped.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string& db_arg = db;
    // This client sends far faster than a player would, and buys a heart with every update.
    const auto settings = settings_dir / "settings.json";
    // Each heart costs 10 clovers, so 100000 clovers are ample for the test's 1000 updates.
    std::ofstream(settings) << R"({"calls_per_second": 0, "signups_per_minute": 0,
                                   "new_user": {"ITEM": {"1001": 0, "2000": 100000}}})";
    const std::string settings_arg = settings.string();
    // Port 0 lets the system pick a free port, which is why the port has to be read from the
    // program's output. The list must end in a null pointer.
    const char* argv[] = {VT_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--db", db_arg.c_str(),
                          "--config", settings_arg.c_str(), "--content", VT_PACKED_CONTENT, nullptr};
    if (posix_spawn(&p.pid, VT_SERVER_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the writing end. Otherwise a child that died without a word
    // would leave the read below waiting for ever, as the pipe would never end.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[512] = {};
    // Waits for the first line, so on success Start returns only once the server has said that it
    // listens.
    if (in != nullptr && fgets(line, sizeof line, in) != nullptr) {
      char key[256] = {};
      if (std::sscanf(line, "listening http://127.0.0.1:%d api_key %255s", &p.port, key) == 2)
        p.api_key = key;
    }
    if (in != nullptr) fclose(in);
    return p;
  }
  void Kill() const {
    ::kill(pid, SIGKILL);
    // Waiting for the process after the signal ensures that it is gone, and not merely signalled,
    // before another is started on its data.
    int status = 0;
    waitpid(pid, &status, 0);
  }
};

// Returns nothing when no answer came or its status was not 200. A body that is not JSON gives a
// discarded value instead of an exception.
std::optional<nlohmann::json> Post(httplib::Client& c, const std::string& path, const nlohmann::json& body,
                                   const std::string& token = {}) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  auto res = c.Post(path, headers, body.dump(), "application/json");
  if (!res || res->status != 200) return std::nullopt;
  return nlohmann::json::parse(res->body, nullptr, false);
}

class CrashTest : public ::testing::TestWithParam<StoreKind> {};

// Sends updates one after another, has the server killed in the midst of them, restarts it and
// goes on to 1000. Then the store is opened directly and its log compared with the list of
// acknowledged updates.
TEST_P(CrashTest, EveryAcknowledgedUpdateSurvivesSigkill) {
#ifndef VT_PACKED_CONTENT
  GTEST_SKIP() << "the demo content is not packed in this build";
#else
  // mkdtemp writes the chosen name over the X's, so it needs a string it can change.
  std::string pattern = (std::filesystem::temp_directory_path() / "vt-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::string skip;
  // An empty result means that this kind of store cannot be used here; `skip` then holds the
  // reason.
  const auto db = NewStoreData(GetParam(), dir, skip);
  if (db.empty()) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << skip;
  }

  auto program = Program::Start(db, dir);
  ASSERT_GT(program.port, 0);
  httplib::Client c("127.0.0.1", program.port);
  c.set_tcp_nodelay(true);
  const auto signup = Post(c, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + program.api_key,
                           nlohmann::json::object());
  ASSERT_TRUE(signup);
  const std::string uid = (*signup)["localId"], token = (*signup)["idToken"];
  const auto all = Post(c, "/veridane-local/us-central1/onGetAllV2", {{"data", {{"UUID", uid}}}}, token);
  ASSERT_TRUE(all);
  // The result is itself JSON inside a string, hence the second parse. This DT goes with every
  // update, also after the restart.
  const auto dt = nlohmann::json::parse((*all)["result"].get<std::string>())["DT"].get<long long>();

  long long clovers = 100000, hearts = 0;
  std::vector<int> acknowledged;
  // The counter is atomic because the killer thread reads it while this thread counts. The list of
  // acknowledged updates is touched by this thread alone.
  std::atomic<int> acked{0};
  std::thread killer([&] {
    while (acked.load() < 400) std::this_thread::sleep_for(std::chrono::microseconds(50));
    program.Kill();
  });
  // Sends update `i` and moves the counts on only when an answer came, so sending the same `i`
  // again repeats the very same packet. CONSUME_ITEM is a running total: 10 on the first update,
  // then 100000 - 99990 + 10 = 20 on the second.
  const auto send = [&](httplib::Client& client, int i) {
    // A log entry per update, so each acknowledged one can be found again. The counts are the
    // client's, as they stood after the last acknowledged update.
    nlohmann::json packet = {
        {"FOLLOWING", {{"SCRIPT_INDEX", i}}},
        {"ITEM", {{"2000", clovers - 10}, {"1001", hearts + 1}}},
        {"CONSUME_ITEM", {{"2000", 100000 - clovers + 10}}},
        {"LOG",
         {{"TAG", "ExchangeItem"},
          {"KEY", nullptr},
          {"VALUE", nullptr},
          {"DT", i},
          {"REWARD", {{{"INDEX", 2000}, {"QTY", -10}}, {{"INDEX", 1001}, {"QTY", 1}}}}}}};
    // Each under a request id of its own, as the game sends them.
    const nlohmann::json data = {{"UUID", uid},
                                 {"DT", std::to_string(dt)},
                                 {"PACKET", packet.dump()},
                                 {"REQUEST_ID", "crash" + std::to_string(i)}};
    const auto r = Post(client, "/veridane-local/us-central1/onUpdateUserData", {{"data", data}}, token);
    if (!r || !r->contains("result")) return false;
    const auto answer = nlohmann::json::parse((*r)["result"].get<std::string>());
    EXPECT_FALSE(answer.contains("ERROR")) << answer.dump();
    clovers -= 10;
    hearts += 1;
    return true;
  };
  int i = 0;
  for (; acknowledged.size() < 1000; ++i) {
    // Leaving here skips the increment, so `i` still names the unanswered update and the later
    // loop begins with it.
    if (!send(c, i)) break;  // the server is gone
    acknowledged.push_back(i);
    ++acked;
  }
  // Releases the killer if sending stopped before 400 acknowledgements; without it the join would
  // never return.
  acked = 1000;
  // The killer uses `program`, so it must be finished before that is assigned anew. By then the
  // old process is gone too.
  killer.join();
  EXPECT_LT(acknowledged.size(), 1000U) << "the kill came too late to test anything";

  // Same data, but a new port. The token from before the kill is used again, so sign-ins have to
  // outlast the restart as well.
  program = Program::Start(db, dir);
  ASSERT_GT(program.port, 0);
  httplib::Client c2("127.0.0.1", program.port);
  c2.set_tcp_nodelay(true);
  // The update the kill cut off is sent again under its id, as the game's retry sends it: it is
  // stored once, whether or not it was stored before the kill.
  for (; acknowledged.size() < 1000; ++i) {
    ASSERT_TRUE(send(c2, i));
    acknowledged.push_back(i);
  }
  const auto after = Post(c2, "/veridane-local/us-central1/onGetAllV2", {{"data", {{"UUID", uid}}}}, token);
  ASSERT_TRUE(after);
  EXPECT_EQ(nlohmann::json::parse((*after)["result"].get<std::string>())["FOLLOWING"]["SCRIPT_INDEX"],
            acknowledged.back());
  // The server is stopped before the test opens the store itself.
  program.Kill();
  // A multiset keeps duplicates: an update stored twice would not be missing, but would make the
  // size 1001 instead of 1000.
  std::multiset<int> logged;
  const auto store = OpenStoreAt(GetParam(), db);
  store->Transact([&](Transaction& t) {
    for (const auto& entry : t.ReadLog(uid)) logged.insert(entry["DT"].get<int>());
    return false;
  });
  int missing = 0;
  for (const int a : acknowledged) missing += logged.contains(a) ? 0 : 1;
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(logged.size(), acknowledged.size()) << "no update was stored twice";
  std::filesystem::remove_all(dir);
#endif
}

// Runs the test once for each kind of store, since each must keep the promise by its own means.
INSTANTIATE_TEST_SUITE_P(Stores, CrashTest, ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres),
                         StoreKindName);

}  // namespace
}  // namespace backend::testing
