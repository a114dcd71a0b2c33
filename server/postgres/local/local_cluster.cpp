/*
 * Runs a private PostgreSQL server in a folder, hands out fresh databases on it, and removes
 * server and folder at the end. Cluster::Start builds the data folder, starts the server on a free
 * loopback port and writes its address to a "url" file; Attach reads that file, or the reason in a
 * "missing" file. A started cluster stops its server when destroyed, while an attached one leaves
 * it running. Shared keeps one cluster per process.
 */
#include "server/postgres/local/local_cluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace backend::local_postgres {
namespace {

constexpr const char* kUser = "postgres";  // the database's superuser, not a system account

std::string RandomHex(int bytes) {
  std::random_device random;
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < bytes; ++i) {
    const auto b = random() & 0xff;
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Binding to port 0 makes the kernel pick a free port, which getsockname then reads back. The
// socket is closed again, so another program can take the port before PostgreSQL does;
// Cluster::Start therefore asks for a new one on each attempt.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Who runs the server: this process's user, or an unprivileged one when it is root.
struct RunAs {
  uid_t uid = 0;
  gid_t gid = 0;
  bool change = false;
};

// PostgreSQL refuses to run as root, so root switches to the first of the two accounts that
// exists. For any other user change stays false, and Run and Own then ignore uid and gid.
RunAs Unprivileged() {
  RunAs as;
  if (::geteuid() != 0) return as;
  for (const char* name : {"postgres", "nobody"}) {
    if (const passwd* pw = ::getpwnam(name)) {
      as = {pw->pw_uid, pw->pw_gid, true};
      return as;
    }
  }
  throw std::runtime_error("running as root, and there is no postgres or nobody user to run PostgreSQL as");
}

// Runs a program with its arguments (no shell) as `as`, its output into `log`; returns its exit code.
int Run(const RunAs& as, const std::vector<std::string>& argv, const std::filesystem::path& log) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Groups go first: once setuid has given up root, the process may no longer change them. The
    // log is opened after the switch, so a new one belongs to the account that must append to it
    // later.
    if (as.change && (::setgroups(0, nullptr) != 0 || ::setgid(as.gid) != 0 || ::setuid(as.uid) != 0))
      _exit(126);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::close(out);
    }
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program killed by a signal gives -1, as a failed fork does; from the child, 126 means the
  // user could not be switched and 127 that execv failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Tail(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  auto s = text.str();
  return s.size() > 1500 ? s.substr(s.size() - 1500) : s;
}

void Own(const std::filesystem::path& path, const RunAs& as) {
  if (as.change && ::chown(path.c_str(), as.uid, as.gid) != 0)
    throw std::runtime_error("cannot hand " + path.string() + " to the PostgreSQL user");
}

void Execute(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("cannot reach the local PostgreSQL: " + message);
  }
  PGresult* r = PQexec(c, sql.c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string message = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  if (!ok) throw std::runtime_error("local PostgreSQL: " + message);
}

}  // namespace

std::filesystem::path ServerPrograms() {
  if (const char* set = std::getenv("VT_POSTGRES_BIN"); set != nullptr && *set != '\0') {
    const std::filesystem::path dir = set;
    // A folder named here is final: if either program is absent the answer is empty, without a
    // search elsewhere.
    return std::filesystem::exists(dir / "initdb") && std::filesystem::exists(dir / "pg_ctl")
               ? dir
               : std::filesystem::path();
  }
  // Debian keeps each major version's server programs apart; the newest wins.
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    if (std::filesystem::exists(entry.path() / "bin" / "initdb") &&
        std::filesystem::exists(entry.path() / "bin" / "pg_ctl"))
      found.push_back(entry.path() / "bin");
  }
  // Versions compare as numbers, read from the folder above bin: 9 sorts before 16, where text
  // order would put "16" first and leave 9 as the newest.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  if (!found.empty()) return found.back();
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/usr/local/pgsql/bin"}) {
    if (std::filesystem::exists(std::filesystem::path(dir) / "initdb") &&
        std::filesystem::exists(std::filesystem::path(dir) / "pg_ctl"))
      return dir;
  }
  return {};
}

// Only absent programs give null and a reason in why; later failures throw.
std::unique_ptr<Cluster> Cluster::Start(const std::filesystem::path& dir, std::string& why, Options options) {
  const auto bin = ServerPrograms();
  if (bin.empty()) {
    why = "the PostgreSQL server programs (initdb, pg_ctl) are not installed; scripts/setup installs them";
    return nullptr;
  }
  const auto as = Unprivileged();
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  Own(dir, as);
  const auto data = dir / "data";
  const auto log = dir / "server.log";
  const auto password = RandomHex(16);
  {
    // The temporary stream closes at the end of this statement, so the password is on file before
    // initdb reads it; the file is deleted once initdb has succeeded.
    std::ofstream(dir / "password") << password << "\n";
    Own(dir / "password", as);
  }
  if (Run(as,
          {(bin / "initdb").string(), "-D", data.string(), "-U", kUser, "--pwfile",
           (dir / "password").string(), "-A", "scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync"},
          log) != 0) {
    throw std::runtime_error("initdb failed: " + Tail(log));
  }
  std::filesystem::remove(dir / "password");
  // TCP on loopback only: no socket file, whose path a deep build folder could make too long.
  std::string settings =
      " -c listen_addresses=127.0.0.1 -c max_connections=400 -c unix_socket_directories=''";
  // Both modes let a commit return before it is flushed, so a crash can lose the latest ones. The
  // durable mode keeps fsync and full_page_writes at their defaults.
  settings += options.durable ? " -c synchronous_commit=off"
                              : " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
  auto cluster = std::unique_ptr<Cluster>(new Cluster());
  cluster->dir_ = dir;
  // Attempts 0, 1 and 2 each ask for a port anew; the third failure throws. The cluster already
  // holds dir_, so unwinding runs its destructor, and the log's tail is read before that removes
  // the folder.
  for (int attempt = 0;; ++attempt) {
    const int port = FreePort();
    if (Run(as,
            {(bin / "pg_ctl").string(), "-D", data.string(), "-l", log.string(), "-w", "-t", "60", "-o",
             "-p " + std::to_string(port) + settings, "start"},
            dir / "pg_ctl.log") == 0) {
      cluster->base_ =
          std::string("postgresql://") + kUser + ":" + password + "@127.0.0.1:" + std::to_string(port);
      break;
    }
    if (attempt == 2) throw std::runtime_error("PostgreSQL did not start: " + Tail(log));
  }
  std::ofstream(dir / "url") << cluster->base_ << "\n";
  std::filesystem::permissions(dir / "url",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
  return cluster;
}

std::unique_ptr<Cluster> Cluster::Attach(const std::filesystem::path& dir, std::string& why) {
  std::ifstream missing(dir / "missing");
  if (missing) {
    std::getline(missing, why);
    return nullptr;
  }
  std::ifstream in(dir / "url");
  std::string base;
  if (!std::getline(in, base) || base.empty()) {
    why = "no PostgreSQL was started in " + dir.string();
    return nullptr;
  }
  auto cluster = std::unique_ptr<Cluster>(new Cluster());
  cluster->dir_ = dir;
  cluster->base_ = base;
  // Keeps the destructor from stopping a server that another process owns.
  cluster->detached_ = true;
  return cluster;
}

void Cluster::RecordMissing(const std::filesystem::path& dir, const std::string& why) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "missing") << why << "\n";
}

void Cluster::Stop(const std::filesystem::path& dir) {
  std::error_code ec;
  // The server keeps postmaster.pid while it runs, so without it there is nothing to stop. An
  // immediate stop skips the closing checkpoint, which is wasted work on data about to be deleted.
  if (std::filesystem::exists(dir / "data" / "postmaster.pid", ec)) {
    const auto bin = ServerPrograms();
    if (!bin.empty()) {
      Run(Unprivileged(),
          {(bin / "pg_ctl").string(), "-D", (dir / "data").string(), "-m", "immediate", "-w", "stop"},
          dir / "pg_ctl.log");
    }
  }
  std::filesystem::remove_all(dir, ec);
}

Cluster::~Cluster() {
  if (!detached_) Stop(dir_);
}

std::string Cluster::Url(const std::string& name) const { return base_ + "/" + name; }

bool Cluster::Reachable() const {
  PGconn* c = PQconnectdb((Url("postgres") + "?connect_timeout=5").c_str());
  const bool ok = PQstatus(c) == CONNECTION_OK;
  PQfinish(c);
  return ok;
}

std::string Cluster::NewDatabase() {
  // Process 4242 gets names such as vt_4242_0_a1b2c3, then vt_4242_1_ with new digits; the random
  // part tells apart runs that reuse a process id.
  static std::atomic<int> counter{0};
  // A name of digits and letters only, unique across the test processes sharing the server.
  const std::string name =
      "vt_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + RandomHex(3);
  Execute(Url("postgres"), "CREATE DATABASE " + name);
  return Url(name);
}

Cluster* Shared(const std::filesystem::path& fixture, std::string& why) {
  static std::once_flag once;
  static std::unique_ptr<Cluster> cluster;
  static std::string reason;
  // The first caller runs this while others wait. An exception leaves the flag unset, so the next
  // call tries again, and the catch below clears the folder first. A null cluster with its reason
  // counts as done and goes to later callers too.
  std::call_once(once, [&] {
    std::error_code ec;
    if (!fixture.empty() &&
        (std::filesystem::exists(fixture / "url", ec) || std::filesystem::exists(fixture / "missing", ec))) {
      cluster = Cluster::Attach(fixture, reason);
      // A fixture's server left by an interrupted run may be gone: then this process starts its own.
      if (!cluster || cluster->Reachable()) return;
      cluster.reset();
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-postgres-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in pattern itself, so from here on pattern is the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
      reason = "cannot make a folder for PostgreSQL";
      return;
    }
    try {
      cluster = Cluster::Start(pattern, reason);
    } catch (...) {
      Cluster::Stop(pattern);
      throw;
    }
    // No server programs: nothing is left behind.
    if (!cluster) std::filesystem::remove_all(pattern, ec);
  });
  why = reason;
  return cluster.get();
}

}  // namespace backend::local_postgres
