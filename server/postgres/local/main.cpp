// vt-local-postgres start|stop DIR: starts a throwaway PostgreSQL server in DIR and leaves it
// running (a CTest fixture's setup), or stops it and removes DIR (its cleanup). Where the server
// programs are missing, start records why and succeeds, so the tests skip their PostgreSQL cases.

#include <iostream>
#include <string>

#include "server/postgres/local/local_cluster.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "start" && std::string(argv[1]) != "stop")) {
    std::cerr << "usage: vt-local-postgres start|stop DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  namespace lp = backend::local_postgres;
  try {
    if (std::string(argv[1]) == "stop") {
      lp::Cluster::Stop(dir);
      return 0;
    }
    lp::Cluster::Stop(dir);  // what a run that was stopped early left
    std::string why;
    auto cluster = lp::Cluster::Start(dir, why);
    if (!cluster) {
      lp::Cluster::RecordMissing(dir, why);
      std::cout << "PostgreSQL cases will be skipped: " << why << "\n";
      return 0;
    }
    cluster->Detach();
    std::cout << "PostgreSQL is running in " << dir.string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
