// veridane-server: the backend as a program. Serves until SIGINT or SIGTERM.

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "server/config.h"
#include "server/economy/choice_report.h"
#include "server/economy/ledger_check.h"
#include "server/log_audit.h"
#include "server/postgres/open_store.h"
#include "server/service.h"
#include "server/sqlite_backup.h"
#include "server/sqlite_health.h"
#include "server/sqlite_store.h"
#include "server/web_host.h"

// The work runs in a fixed order: options, settings, signal mask, then one operator command or
// else the service. Past option parsing, exit code 0 is success, 2 marks unusable options,
// settings or content, and 1 marks a failure or a check that found something.
int main(int argc, char** argv) {
  CLI::App app{"veridane-server: identity, callable functions and content for the Veridane client"};
  std::string listen, db, content, web, config_file, flag_uid, faults;
  bool restore = false;
  bool check_log = false;
  app.add_option("--listen", listen,
                 "HOST:PORT to listen on (default 127.0.0.1:8080; port 0 picks a free one)");
  app.add_option("--db", db,
                 "the SQLite database file, or a PostgreSQL database shared by several instances: "
                 "postgresql://USER@HOST/DB");
  app.add_option("--content", content, "the folder that holds AOS/{version}/");
  app.add_option("--web", web,
                 "the browser build to serve under /play/ (default: a \"web\" folder beside this program)");
  app.add_option("--config", config_file, "a JSON settings file")->check(CLI::ExistingFile);
  app.add_option("--flag-account", flag_uid, "mark an account as abusive and exit");
  app.add_option(
      "--faults", faults,
      "fail, lose answers and delay on purpose, for tests: fail=0.2,lose=0.1,delay=30,jitter=20,seed=7; "
      "only=FUNCTION aims them at one function, first=N at its first N calls");
  app.add_flag(
      "--restore-last-good", restore,
      "put the database's last good copy in place of the damaged file (kept as FILE.damaged), then serve");
  app.add_flag("--check-log", check_log,
               "report log entries stored more than once for an account (a request applied twice) and exit, "
               "1 when there are any");
  // Parent options may follow a command too: veridane-server ledger UID --db FILE.
  app.fallthrough();
  std::string ledger_uid;
  auto* ledger = app.add_subcommand(
      "ledger", "print an account's ledger: time, request, tag, key, item, change, balance");
  ledger->add_option("UID", ledger_uid, "the account's user id")->required();
  auto* check =
      app.add_subcommand("check", "confirm every account's counts equal its starting grant plus its ledger");
  auto* report =
      app.add_subcommand("report",
                         "print per scene how many accounts reached it, the share of each choice taken, "
                         "where players stop and which paid choices sell (needs --content)");
  // On a bad option or --help this macro prints the message and returns from main with CLI11's own
  // code.
  CLI11_PARSE(app, argc, argv);

  backend::ServerConfig config;
  // Later sources win: this port, then the settings file, then the options below. An option left
  // out keeps the file's value, as its empty string is skipped.
  config.port = 8080;
  try {
    if (!config_file.empty()) backend::LoadConfigFile(config_file, config);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  if (!listen.empty() && !backend::ParseListen(listen, config.host, config.port)) {
    std::cerr << "--listen wants HOST:PORT\n";
    return 2;
  }
  if (!db.empty()) config.db = db;
  if (!content.empty()) config.content = content;
  if (!web.empty()) config.web = web;
  if (config.web.empty()) {
    std::error_code ec;
    // The link names the running program itself, while argv[0] may be a bare name found through
    // PATH; argv[0] serves where /proc cannot be read.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    config.web = backend::DefaultWebFolder(ec ? std::filesystem::path(argv[0]) : self);
  }
  // An empty path, meaning no browser build, passes this check and later leaves out the play line.
  if (!config.web.empty() && !std::filesystem::is_directory(config.web)) {
    std::cerr << "--web: " << config.web.string() << " is not a folder\n";
    return 2;
  }
  if (!faults.empty()) {
    std::string error;
    const auto parsed = backend::FaultSettings::Parse(faults, error);
    if (!parsed) {
      std::cerr << "--faults: " << error << "\n";
      return 2;
    }
    config.faults = *parsed;
  }

  // Signals are taken by this thread alone, so the serving threads need no handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A new thread inherits its creator's mask, so the block has to come before the service starts
  // its threads. A signal that arrives early stays pending until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    // Both options take config.db as a file path, so a database URL is turned away before either
    // can act on it.
    if ((check_log || restore) && backend::IsDatabaseUrl(config.db.string())) {
      std::cerr << "--check-log and --restore-last-good work on a SQLite file\n";
      return 2;
    }
    // The audit returns before the restore, so with both options given the file is examined and
    // not replaced.
    if (check_log) {
      const auto repeated = backend::FindRepeatedLogEntries(config.db);
      for (const auto& r : repeated) std::cout << r.uid << " " << r.times << "x " << r.entry << "\n";
      std::cout << (repeated.empty()
                        ? "no log entry is stored twice"
                        : "log entries stored more than once: " + std::to_string(repeated.size()))
                << std::endl;
      return repeated.empty() ? 0 : 1;
    }
    // This has to precede any opening of the store, so that the commands and the service below see
    // the replaced file.
    if (restore) backend::RestoreLastGood(config.db);
    // The operator's commands read either store.
    const auto open_store = [&config]() -> std::unique_ptr<backend::Store> {
      // OpenStore gives null when the settings name no PostgreSQL database; the SQLite store then
      // takes its place.
      std::unique_ptr<backend::Store> store = backend::OpenStore(config);
      if (!store) store = std::make_unique<backend::SqliteStore>(config.db);
      return store;
    };
    if (ledger->parsed()) {
      const auto store = open_store();
      store->Transact([&](backend::Transaction& t) {
        for (const auto& row : t.ReadLedger(ledger_uid))
          std::cout << backend::economy::FormatLedgerRow(row) << "\n";
        // The commands that just read return false from the transaction, while --flag-account,
        // which writes, returns true.
        return false;
      });
      return 0;
    }
    if (check->parsed()) {
      const auto store = open_store();
      std::optional<backend::economy::LedgerMismatch> bad;
      std::size_t accounts = 0;
      store->Transact([&](backend::Transaction& t) {
        // The check yields at most one mismatch, so after a repair it takes another run to confirm
        // the rest.
        bad = backend::economy::CheckAllLedgers(t, config.new_user, &accounts);
        return false;
      });
      if (bad) {
        std::cout << "account " << bad->uid << ": " << bad->why << "\n";
        return 1;
      }
      std::cout << accounts << " accounts: every count is the starting grant plus the ledger\n";
      return 0;
    }
    if (report->parsed()) {
      const int version = backend::economy::ContentLibrary::NewestVersion(config.content);
      // The text is set in advance for version 0, where no reader is made and nothing else would
      // fill it. A null reader leads to null tables, so one test below covers both failures.
      std::string error = "no content version under " + config.content.string();
      const auto version_dir = config.content / "AOS" / std::to_string(version);
      const auto read =
          version == 0 ? std::nullopt : backend::economy::ContentTables::VersionReader(version_dir, error);
      const auto tables = read ? backend::economy::ContentTables::FromReader(*read, error) : nullptr;
      if (!tables) {
        std::cerr << "report: " << error << "\n";
        return 2;
      }
      // Dereferencing read is valid here because tables are built only from a reader that exists.
      const auto owners = backend::economy::ChoicePointOwners(*tables, *read);
      const auto store = open_store();
      store->Transact([&](backend::Transaction& t) {
        std::cout << "content version " << version << ", "
                  << backend::economy::FormatChoiceReport(
                         backend::economy::BuildChoiceReport(t, *tables, owners));
        return false;
      });
      return 0;
    }
    if (!flag_uid.empty()) {
      const auto store = open_store();
      store->Transact([&](backend::Transaction& t) {
        t.SetFlagged(flag_uid, true);
        return true;
      });
      return 0;
    }
    // A PostgreSQL database is opened here; a SQLite file by the service itself.
    backend::Service service(config, backend::SystemNowMs, backend::OpenStore(config));
    if (!service.Start()) {
      std::cerr << "cannot listen on " << config.host << ":" << config.port << "\n";
      return 1;
    }
    // The line a launcher waits for. The API key names the project to clients; it is not a secret.
    std::cout << "listening " << service.baseUrl() << " api_key " << service.apiKey() << std::endl;
    // std::endl flushes each line, so a launcher reading through a pipe sees it at once, before
    // the wait below.
    if (!config.web.empty()) std::cout << "play " << service.baseUrl() << "/play/" << std::endl;
    int received = 0;
    // The thread sleeps here for the whole life of the service; the first SIGINT or SIGTERM wakes
    // it, and Stop runs in ordinary code and not inside a signal handler.
    sigwait(&signals, &received);
    service.Stop();
  } catch (const backend::DatabaseRefused& e) {
    std::cerr << e.what() << "\n";
    // The hint needs both a damaged database and an existing copy; a refusal of another kind, or
    // damage without a copy, prints just the message.
    if (e.kind() == backend::DatabaseRefused::Kind::kDamaged && backend::LastGoodTime(config.db)) {
      std::cerr << "its last good copy is " << backend::LastGoodPath(config.db).string()
                << "; --restore-last-good puts it in place\n";
    }
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
