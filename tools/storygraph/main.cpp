// veridane-storygraph: the story of a content source as a graph, and which endings can be reached.
//   veridane-storygraph [--quiet] SCRIPTS_DIR      (e.g. demo/scripts/Scripts)
// Exit status 1 when an ending or bad ending cannot be reached or a file cannot be read.

#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/storygraph/story_graph.h"

int main(int argc, char** argv) {
  CLI::App cli{"Lists a content source's story as a graph and checks that every ending can be reached"};
  std::string dir;
  bool quiet = false;
  cli.add_option("SCRIPTS_DIR", dir, "The Scripts folder of a content source")->required()->check(CLI::ExistingDirectory);
  cli.add_flag("--quiet", quiet, "Print only problems and the count of endings reached");
  CLI11_PARSE(cli, argc, argv);

  veridane::tools::StoryGraph graph(dir);
  const auto report = graph.Explore();
  if (quiet) {
    for (const auto& e : report.errors) std::cout << "error: " << e << "\n";
  } else {
    graph.Print(std::cout, report);
  }
  std::cout << report.endingsReached.size() << " endings and " << report.badEndingsReached.size()
            << " bad endings reachable through " << report.directionsPlayed.size() << " directions\n";
  return report.errors.empty() ? 0 : 1;
}
