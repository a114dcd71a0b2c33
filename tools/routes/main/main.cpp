// veridane-routes: every way through a content source's story, by the game's own rules.
//   veridane-routes [--quiet] [--svg FILE] [--html FILE] CONTENT_DIR
// Prints the route table and every error (file, row and field); exit status 1 on any error.

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "tools/routes/route_explorer.h"
#include "tools/routes/route_table.h"
#include "tools/routes/story_picture.h"

// Loads the story tables, explores them and reports: route table and summary on standard output,
// errors on standard error, pictures in the named files. Load errors do not stop the exploration,
// so one run shows both kinds.
int main(int argc, char** argv) {
  CLI::App cli{"Walks every route through a content source's story and reports endings, soft-locks and dangling references"};
  std::string dir;
  std::string svg;
  std::string html;
  bool quiet = false;
  // Its initial values are the defaults of the three grant options, and capture_default_str copies
  // them into the help text.
  routes::ExploreOptions options;
  cli.add_option("CONTENT_DIR", dir, "a content source folder (or its scripts/Scripts folder)")
      ->required()
      ->check(CLI::ExistingDirectory);
  cli.add_flag("--quiet", quiet, "print only errors and a summary line");
  cli.add_option("--svg", svg, "write the story graph as SVG");
  cli.add_option("--html", html, "write one page with the story graph and the route table");
  cli.add_option("--clovers", options.grant.clovers, "clovers of a new account")->capture_default_str();
  cli.add_option("--keys", options.grant.keys, "keys of a new account")->capture_default_str();
  cli.add_option("--hearts", options.grant.hearts, "hearts of a new account")->capture_default_str();
  // Returns from main on a bad command line and after --help, so the code below can count on
  // CONTENT_DIR being an existing folder.
  CLI11_PARSE(cli, argc, argv);

  std::string prefix;
  std::vector<routes::Finding> errors;
  const auto tables = routes::LoadStoryTables(routes::FolderReader(dir, prefix), prefix, errors);
  auto report = routes::ExploreRoutes(tables, options);
  errors.insert(errors.end(), report.errors.begin(), report.errors.end());
  if (!quiet) routes::PrintRouteTable(std::cout, tables, report, options.grant);
  for (const auto& e : errors) std::cerr << routes::ToString(e) << "\n";
  bool ok = errors.empty();
  // A failure seen here is reported and clears ok without ending the run, so the other file and
  // the summary line still follow.
  const auto write = [&](const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::cerr << "veridane-routes: cannot write " << file << "\n";
      ok = false;
    }
  };
  if (!svg.empty() || !html.empty()) {
    std::string error;
    // Drawn once and used for both files. Without a picture the run ends with status 1 before the
    // summary line.
    const auto picture = routes::StoryPictureSvg(tables, report, error);
    if (!picture) {
      std::cerr << "veridane-routes: " << error << "\n";
      return 1;
    }
    if (!svg.empty()) write(svg, *picture);
    if (!html.empty()) write(html, routes::StoryPage(tables, report, options.grant, *picture));
  }
  std::cout << report.endings.size() << " of " << tables.endings.rows.size() << " endings, " << report.badEndings.size()
            << " of " << tables.badEndings.rows.size() << " bad endings reachable; " << errors.size() << " errors\n";
  return ok ? 0 : 1;
}
