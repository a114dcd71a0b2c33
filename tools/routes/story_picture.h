#pragma once
// The story as a picture: main-story directions as boxes by scene, each listing its choice
// groups with their costs; links and bad endings as branches from the choices that lead there;
// endings coloured by kind; side stories beside the story; what no route reaches greyed and dashed.
// Laid out and drawn by Graphviz (libgvc), so the picture follows the story as it grows.

#include <optional>
#include <string>

#include "tools/routes/route_explorer.h"

namespace routes {

// The graph in Graphviz's dot language.
std::string StoryDot(const StoryTables& tables, const RouteReport& report);
// The graph drawn as SVG; none (with `error`) when Graphviz cannot lay it out.
std::optional<std::string> StoryPictureSvg(const StoryTables& tables, const RouteReport& report, std::string& error);
// One HTML page: the picture, the route table and the errors.
std::string StoryPage(const StoryTables& tables, const RouteReport& report, const Grant& grant, const std::string& svg);

}  // namespace routes
