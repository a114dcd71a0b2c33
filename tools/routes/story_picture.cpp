/*
 * Builds the story graph as dot text, has Graphviz turn it into SVG, and wraps that SVG in an HTML
 * page with the route table and the errors. StoryPictureSvg calls StoryDot itself, while StoryPage
 * takes the finished SVG from its caller. In the graph a node's name is a letter and an index: d
 * for directions, b for bad endings, e for endings. The letter keeps equal indexes of different
 * tables apart, and every edge must spell the names the same way. The report decides only how
 * nodes look and which costs they show; nodes and edges come from the tables.
 */
#include "tools/routes/story_picture.h"

#include <fmt/format.h>
#include <graphviz/gvc.h>

#include <map>
#include <sstream>

#include "client/data/story_kinds.h"
#include "tools/routes/route_table.h"

namespace routes {

namespace {

using Vantor::StoryKind::kHappyEnding;
using Vantor::StoryKind::kHiddenEnding;
using Vantor::StoryKind::kNormalEnding;

// A dot string; the labels' own line breaks (\n, \l) pass through.
std::string Quote(const std::string& text) {
  // Only the double quote gets a backslash. Backslashes already in the text stay single, because
  // doubling them would print the labels' line breaks as letters.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* Fill(int type) {
  switch (type) {
    case kHappyEnding: return "#f6d365";
    case kNormalEnding: return "#a8d8ea";
    case kHiddenEnding: return "#c3aed6";
    default: return "#dddddd";
  }
}

constexpr const char* kBadFill = "#f4a6a6";
// Starts with a comma because it is appended after a node's label. It sets style and fillcolor a
// second time, and in a dot attribute list the later value wins, so it replaces the node's normal
// look.
constexpr const char* kUnreached = ", style=\"dashed,filled\", fillcolor=\"#eeeeee\", fontcolor=\"#888888\", color=\"#888888\"";

// "row 12: 108 | 109 (15) | 110 (ad)" for every choice group of a direction file.
std::vector<std::string> ChoiceLines(const StoryTables& t, const DirectionFile& f) {
  std::vector<std::string> lines;
  // The map runs in INDEX order, and the number printed is that INDEX, not the row's position in
  // the file.
  for (const auto& [index, row] : f.rows) {
    const int code = row.SELECT.SELECT_CODE;
    // Code 0 marks a row that offers no choice.
    if (code == 0) continue;
    std::string line = fmt::format("row {}{}:", index, row.SELECT.TIME_LIMIT != 0 ? fmt::format(" ({}s)", row.SELECT.TIME_LIMIT) : "");
    bool first = true;
    // Choices are matched by SELECT_CODE and listed in table order. For row 12 with a limit of 10,
    // choice 108 free and choice 109 costing 15, the line reads "row 12 (10s): 108 | 109 (15
    // clovers)".
    for (const auto& c : t.choices.rows) {
      if (c.SELECT_CODE != code) continue;
      line += first ? " " : " | ";
      first = false;
      line += std::to_string(c.SELECT_INDEX);
      if (c.QTY != 0) line += fmt::format(" ({} clovers)", c.QTY);
      if (c.ADVERTISEMENT != 0) line += " (ad)";
      if (c.HIDDEN != 0) line += " (hidden)";
      if (!c.IMAGE.empty()) line += " (picture)";
    }
    lines.push_back(line);
  }
  return lines;
}

// In dot, \l ends a line and aligns it left. The first one closes the title in front of the list
// and the last one closes the final entry; without it that entry would be centred. No lines give
// an empty string, so a box without choices keeps its centred title.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\\l" + l;
  return out.empty() ? out : out + "\\l";
}

// For text between HTML tags. Quotes stay as they are, so the result does not suit attribute
// values.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string StoryDot(const StoryTables& t, const RouteReport& report) {
  std::ostringstream dot;
  dot << "digraph story {\n  rankdir=TB; nodesep=0.3; ranksep=0.45; fontname=\"DejaVu Sans\";\n"
         "  node [fontname=\"DejaVu Sans\", fontsize=10]; edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
  // The map keeps the scenes in number order. Both containers point into t.directions.rows, which
  // must not change while the graph is built.
  std::map<int, std::vector<const Vantor::DIRECTION_SEQ_DATA*>> scenes;
  std::vector<const Vantor::DIRECTION_SEQ_DATA*> sides;
  for (const auto& d : t.directions.rows) {
    if (d.TYPE == Vantor::StoryKind::kSideStory) {
      sides.push_back(&d);
    } else {
      scenes[d.SCEN_NUMBER].push_back(&d);
    }
  }
  // Draws main and side directions alike, which is why it takes their base record. A direction
  // missing from directionsPlayed gets the extra label line and the grey look; the choice lines
  // appear only if its file entry exists.
  const auto box = [&](const Vantor::BASE_DIRECTION_SEQ_DATA& d, const std::string& title, const std::string& fill) {
    const DirectionFile* f = t.File(d.DIRECTION_FILE);
    const bool played = report.directionsPlayed.contains(d.INDEX);
    dot << "  d" << d.INDEX << " [shape=box, style=\"rounded,filled\", fillcolor=" << Quote(fill) << ", label="
        << Quote(title + (played ? "" : "\\nNO ROUTE PLAYS IT") + (f != nullptr ? Join(ChoiceLines(t, *f)) : ""))
        << (played ? "" : kUnreached) << "];\n";
  };
  for (const auto& [scene, list] : scenes) {
    // Puts all directions of one scene on the same level.
    dot << "  { rank=same;\n";
    for (const auto* d : list) {
      // Index 1003 in scene 3 with sub-scene 2 gives "1003  scene 3-2"; sub-scene 0 is not shown.
      std::string title = fmt::format("{}  scene {}{}", d->INDEX, d->SCEN_NUMBER,
                                      d->SUB_SCEN_NUMBER != 0 ? fmt::format("-{}", d->SUB_SCEN_NUMBER) : "");
      if (d->NEED_TYPE != 0) {
        // Turns the condition into words: type 4 with index 108 adds "with choice 108". Types not
        // listed here read "when".
        static const std::map<int, const char*> kNeed = {{1, "after"}, {2, "after"}, {3, "with cut scene"}, {4, "with choice"}};
        auto it = kNeed.find(d->NEED_TYPE);
        title += fmt::format("\\n{}", it != kNeed.end() ? it->second : "when");
        for (const auto& n : d->NEED_INDEX) title += " " + std::to_string(n.INDEX);
      }
      // The tinted fill marks a direction with a condition, as the dashed arrows into it do below.
      box(*d, title, d->NEED_TYPE != 0 ? "#fff4e0" : "#ffffff");
    }
    dot << "  }\n";
  }
  // Scene order: each direction leads to the directions of its next scene.
  for (const auto& [scene, list] : scenes) {
    for (const auto* d : list) {
      auto next = scenes.find(d->NEXT_SCEN_NUMBER);
      // No arrow is drawn when the next scene has no directions or is the scene itself. Otherwise
      // each direction links to each one of the next scene, so two directions followed by three
      // give six arrows.
      if (next == scenes.end() || d->NEXT_SCEN_NUMBER == scene) continue;
      for (const auto* n : next->second) {
        dot << "  d" << d->INDEX << " -> d" << n->INDEX << (n->NEED_TYPE != 0 ? " [style=dashed]" : "") << ";\n";
      }
    }
  }
  // Choices that play another direction on, or meet a bad ending. Their labels are external:
  // Graphviz's dot mishandles labels of edges inside one rank.
  for (const auto& d : t.directions.rows) {
    // This loop covers side stories too, so their choices also get arrows, though their boxes are
    // only described further down. Dot allows an edge to name a node before its attributes are
    // given.
    const DirectionFile* f = t.File(d.DIRECTION_FILE);
    if (f == nullptr) continue;
    for (const auto& c : t.choices.rows) {
      bool offered = false;
      // A choice belongs to this direction if some row of its file carries the choice's
      // SELECT_CODE.
      for (const auto& [index, row] : f->rows) offered = offered || row.SELECT.SELECT_CODE == c.SELECT_CODE;
      if (!offered) continue;
      if (c.DIR_INDEX != 0) {
        dot << "  d" << d.INDEX << " -> d" << c.DIR_INDEX << " [color=\"#3366cc\", fontcolor=\"#3366cc\", xlabel="
            << Quote(std::to_string(c.SELECT_INDEX)) << "];\n";
      }
      // The bad ending is read from the row after the button's: INDEX_BUTTON 12 looks at row 13.
      // Row returns null if the file has no such INDEX. A choice can draw both this arrow and the
      // blue one above.
      if (const auto* body = f->Row(c.INDEX_BUTTON + 1); body != nullptr && body->BAD_INDEX != 0) {
        dot << "  d" << d.INDEX << " -> b" << body->BAD_INDEX << " [color=\"#cc3333\", fontcolor=\"#cc3333\", xlabel="
            << Quote(std::to_string(c.SELECT_INDEX)) << "];\n";
      }
    }
  }
  for (const auto& b : t.badEndings.rows) {
    const bool reached = report.badEndings.contains(b.BAD_INDEX);
    dot << "  b" << b.BAD_INDEX << " [shape=octagon, style=filled, fillcolor=\"" << kBadFill << "\", label="
        << Quote(fmt::format("bad ending {}\\nscene {}{}", b.BAD_INDEX, b.SCEN_NUMBER, reached ? "" : "\\nUNREACHABLE"))
        << (reached ? "" : kUnreached) << "];\n";
  }
  // The sink rank holds the endings together at the bottom of the picture.
  dot << "  { rank=sink;\n";
  for (const auto& e : t.endings.rows) {
    const bool reached = report.endings.contains(e.INDEX);
    std::string label = fmt::format("{}\\n{}", e.INDEX, e.TYPE == kHappyEnding    ? "happy ending"
                                                         : e.TYPE == kNormalEnding ? "normal ending"
                                                         : e.TYPE == kHiddenEnding ? "hidden ending"
                                                                                   : "ending");
    if (reached) {
      // at cannot throw here, because reached has just confirmed the entry.
      const auto& cost = report.endings.at(e.INDEX).cost;
      if (cost.clovers + cost.hearts + cost.keys > 0) {
        label += fmt::format("\\ncheapest: {} clovers, {} hearts", cost.clovers, cost.hearts);
      }
    } else {
      label += "\\nUNREACHABLE";
    }
    dot << "  e" << e.INDEX << " [shape=ellipse, style=filled, fillcolor=\"" << Fill(e.TYPE) << "\", label=" << Quote(label)
        << (reached ? "" : kUnreached) << "];\n";
  }
  dot << "  }\n";
  // These arrows come after the rank block is closed. The indexes an ending needs become the
  // label, for example "with 5 7"; an ending without needs gets no label.
  for (const auto& e : t.endings.rows) {
    std::string need;
    for (const auto& n : e.NEED_INDEX) need += (need.empty() ? "with " : " ") + std::to_string(n.INDEX);
    dot << "  d" << e.RESULT_INDEX << " -> e" << e.INDEX << " [style=dotted" << (need.empty() ? "" : ", label=" + Quote(need))
        << "];\n";
  }
  if (!sides.empty()) {
    // Graphviz draws a frame around a subgraph only because its name starts with "cluster".
    dot << "  subgraph cluster_sides { label=\"side stories\"; style=\"rounded\"; color=\"#999999\";\n";
    for (const auto* s : sides) {
      std::string title = fmt::format("side {}  ({} keys)\\nopens after", s->INDEX, s->QTY);
      for (const auto& n : s->NEED_INDEX) title += " " + std::to_string(n.INDEX);
      box(*s, title, "#e8f5e9");
    }
    // One column beside the story rather than one long row under it.
    for (std::size_t i = 1; i < sides.size(); ++i) {
      // Hidden edges still count in the layout, so each box lands below the one before it. The
      // loop starts at 1 and does nothing for a single side story.
      dot << "  d" << sides[i - 1]->INDEX << " -> d" << sides[i]->INDEX << " [style=invis];\n";
    }
    dot << "  }\n";
  }
  dot << "}\n";
  return dot.str();
}

std::optional<std::string> StoryPictureSvg(const StoryTables& t, const RouteReport& report, std::string& error) {
  const std::string dot = StoryDot(t, report);
  GVC_t* gvc = gvContext();
  // Gives null when the text is not valid dot; then only the context needs freeing.
  Agraph_t* graph = agmemread(dot.c_str());
  if (graph == nullptr) {
    gvFreeContext(gvc);
    error = "Graphviz cannot read the story graph";
    return std::nullopt;
  }
  std::optional<std::string> svg;
  if (gvLayout(gvc, graph, "dot") == 0) {
    char* data = nullptr;
    unsigned int length = 0;
    // The buffer belongs to Graphviz, so its bytes are copied into the string before the buffer is
    // freed.
    if (gvRenderData(gvc, graph, "svg", &data, &length) == 0 && data != nullptr) svg = std::string(data, length);
    gvFreeRenderData(data);
    gvFreeLayout(gvc, graph);
  }
  // Covers a failed layout and a failed rendering alike. The layout has been freed before the
  // graph it belongs to, and the graph is closed before its context.
  if (!svg) error = "Graphviz cannot lay out the story graph (are its plugins installed?)";
  agclose(graph);
  gvFreeContext(gvc);
  return svg;
}

std::string StoryPage(const StoryTables& t, const RouteReport& report, const Grant& grant, const std::string& svg) {
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Story routes</title><style>"
          "body{font-family:'DejaVu Sans',sans-serif;margin:1.5em}table{border-collapse:collapse;font-size:13px}"
          "td,th{border:1px solid #ccc;padding:3px 8px;text-align:left;vertical-align:top}"
          "tr.unreached td{color:#999;font-style:italic}.errors li{color:#a00}</style></head><body>\n"
          "<h1>Story routes</h1>\n";
  // The SVG goes in as it is, without the XML prologue Graphviz writes in front of it.
  const auto at = svg.find("<svg");
  // Without an svg tag the text goes in whole, so an empty string just leaves an empty frame.
  page << "<div class=\"picture\">" << (at == std::string::npos ? svg : svg.substr(at)) << "</div>\n";
  page << fmt::format("<h2>Cheapest routes</h2>\n<p>From a new account with {} clovers, {} hearts and {} keys.</p>\n",
                      grant.clovers, grant.hearts, grant.keys);
  page << "<table><tr><th>kind</th><th>index</th><th>round</th><th>clovers</th><th>hearts</th><th>keys</th><th>route</th></tr>\n";
  for (const auto& r : RouteRows(t, report)) {
    std::string steps;
    // Each step is escaped by itself and the separator is already written as an entity, so steps
    // must not be escaped again when the row is written.
    for (const auto& s : r.route.steps) steps += (steps.empty() ? "" : " &gt; ") + Escape(s);
    if (!r.reached) steps = "unreachable";
    page << "<tr" << (r.reached ? "" : " class=\"unreached\"") << "><td>" << Escape(r.kind) << "</td><td>" << r.index
         << "</td><td>" << (r.reached ? std::to_string(r.route.round) : "") << "</td><td>" << (r.reached ? std::to_string(r.route.cost.clovers) : "") << "</td><td>"
         << (r.reached ? std::to_string(r.route.cost.hearts) : "") << "</td><td>"
         << (r.reached ? std::to_string(r.route.cost.keys) : "") << "</td><td>" << steps << "</td></tr>\n";
  }
  page << "</table>\n<h2>Errors</h2>\n";
  if (report.errors.empty()) page << "<p>None.</p>\n";
  else {
    page << "<ul class=\"errors\">\n";
    for (const auto& e : report.errors) page << "<li>" << Escape(ToString(e)) << "</li>\n";
    page << "</ul>\n";
  }
  page << "</body></html>\n";
  return page.str();
}

}  // namespace routes
