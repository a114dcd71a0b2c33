#pragma once
// A throwaway PostgreSQL server in a folder of its own, on a free loopback port, for the tests
// and the benchmarks: initdb and pg_ctl of the installed server, run as an unprivileged user when
// this process is root (the server refuses to run as root). A random password guards it.

#include <filesystem>
#include <memory>
#include <string>

namespace backend::local_postgres {

struct Options {
  // Flush to the disk as a deployment does (the benchmarks); tests skip the flushes.
  bool durable = false;
};

class Cluster {
 public:
  // Creates `dir` and starts a server in it. Returns nullptr, with `why` set, when the server
  // programs are not installed; throws std::runtime_error when it cannot start.
  static std::unique_ptr<Cluster> Start(const std::filesystem::path& dir, std::string& why,
                                        Options options = {});
  // A server that another process started in `dir` (see `Detach`); nullptr with `why` when that
  // process found no server programs or none is there.
  static std::unique_ptr<Cluster> Attach(const std::filesystem::path& dir, std::string& why);
  // Stops the server and removes its folder, unless detached.
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  // Leaves the server running for `Attach` and a later `Stop`.
  void Detach() { detached_ = true; }
  static void Stop(const std::filesystem::path& dir);
  // Where `Start` records that no server programs were found.
  static void RecordMissing(const std::filesystem::path& dir, const std::string& why);

  // The address of database `name` on this server.
  [[nodiscard]] std::string Url(const std::string& name) const;
  [[nodiscard]] bool Reachable() const;
  // Creates an empty database of its own for a test; returns its address.
  std::string NewDatabase();

 private:
  Cluster() = default;
  std::filesystem::path dir_;
  std::string base_;  // postgresql://USER:PASSWORD@127.0.0.1:PORT
  bool detached_ = false;
};

// The folder that holds the server programs (initdb, pg_ctl), or empty.
std::filesystem::path ServerPrograms();

// One server for this whole test process: the one a CTest fixture runs in `fixture` when there is
// one, else one started on first use and stopped at exit. nullptr, with `why`, when the server
// programs are not installed.
Cluster* Shared(const std::filesystem::path& fixture, std::string& why);

}  // namespace backend::local_postgres
