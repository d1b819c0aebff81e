// The page's frequency graph through the module, with plain C types: the script lays the graph
// out for its canvas and fonts, has it follow the run, and reads its display list
// (present/frequency_graph.h) as rows of doubles and one text, to paint it as it stands.
// The texts are measured by the script's canvas, through the one function the module imports.
#include <emscripten.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "present/frequency_graph.h"
#include "web/page_export.h"
#include "web/page_session.h"

// The width in CSS pixels of `length` bytes of UTF-8 text in the graph's numbers' font or, when
// `bold`, its titles' font. The page answers this import itself (engine.js), with its canvas;
// the body here is never used.
EM_JS(int, sonicle2_measure_text, (const char* text, int length, int bold), { return 0; });

namespace {

using sonicle2::FrequencyGraphDisplay;
using sonicle2::GraphColour;
using sonicle2::GraphDisplayList;
using sonicle2::GraphRect;
using sonicle2::GraphSeries;
using sonicle2::GraphText;

sonicle2::GraphTextMeasure measureByPage(int numberHeight, int titleHeight) {
    return {[](const std::string& text, bool bold) {
                return sonicle2_measure_text(text.data(), static_cast<int>(text.size()),
                                             bold ? 1 : 0);
            },
            numberHeight, titleHeight};
}

FrequencyGraphDisplay& graphOf(PageSession* page) {
    if (!page->graph)
        page->graph = std::make_unique<FrequencyGraphDisplay>(measureByPage(0, 0), ".");
    return *page->graph;
}

double colourOf(GraphColour c) {
    return c.red * 65536.0 + c.green * 256.0 + c.blue;
}

void put(std::vector<double>& out, std::initializer_list<double> values) {
    out.insert(out.end(), values);
}

void put(std::vector<double>& out, const GraphRect& r) {
    put(out, {double(r.left), double(r.top), double(r.width), double(r.height)});
}

}  // namespace

// Lays the graph out for a canvas of width x height CSS pixels, the heights of a line of its
// two fonts, and the decimal separator the script has written (sonicle2_separator_buffer).
PAGE_EXPORT void sonicle2_graph_lay_out(PageSession* page, int width, int height, int numberHeight,
                                        int titleHeight) {
    FrequencyGraphDisplay& graph = graphOf(page);
    graph.resize(width, height);
    graph.setTextMeasure(measureByPage(numberHeight, titleHeight));
    graph.setDecimalSeparator(
        std::string(page->separator, strnlen(page->separator, sizeof page->separator - 1)));
}

// Lays the graph out anew in the texts of the language chosen since.
PAGE_EXPORT void sonicle2_graph_show_texts_anew(PageSession* page) {
    graphOf(page).showTextsAnew();
}

// Brings the graph up to date with the run: 1 when what it shows changed since the last call,
// else 0.
PAGE_EXPORT int sonicle2_graph_follow(PageSession* page) {
    FrequencyGraphDisplay& graph = graphOf(page);
    graph.follow(page->session.measurements());
    return graph.takeChange().any() ? 1 : 0;
}

// The display list as doubles, valid until the next call of these functions:
//   [background, grid, border and text colours (0xRRGGBB), mark size,
//    plot area left, top, width, height, time from, time to, frequency top,
//    grid line count, time number count, frequency number count, legend count, series count]
//   per grid line: [0 a time's (up, in a column) or 1 a frequency's (across, in a row), column or
//   row] per text, in the order of sonicle2_graph_texts: [left, top, width, height]: the time
//   numbers,
//     the frequency numbers, the time title, the frequency title, the legend's names
//   per legend entry: [series index, sample left, top, width, height]
//   per series: [0 line or 1 marks, pen colour, pen width, fill colour or -1, point count], then
//     per point [time, f0, x, y], (x, y) its place in CSS pixels.
PAGE_EXPORT const double* sonicle2_graph_list(PageSession* page) {
    const GraphDisplayList& list = graphOf(page).list();
    std::vector<double>& out = page->graphList;
    out.clear();
    put(out, {colourOf(GraphDisplayList::kBackground), colourOf(GraphDisplayList::kGridColour),
              colourOf(GraphDisplayList::kBorderColour), colourOf(GraphDisplayList::kTextColour),
              GraphDisplayList::kMarkSize});
    put(out, list.plotArea);
    put(out, {list.timeFrom, list.timeTo, list.frequencyTop, double(list.gridLines.size()),
              double(list.timeNumbers.size()), double(list.frequencyNumbers.size()),
              double(list.legend.size()), double(list.series.size())});
    for (const sonicle2::GraphGridLine& line : list.gridLines)
        put(out, {line.direction == sonicle2::GraphGridLine::Direction::Up ? 0.0 : 1.0,
                  double(line.at)});
    for (const std::vector<GraphText>* texts : {&list.timeNumbers, &list.frequencyNumbers})
        for (const GraphText& text : *texts)
            put(out, text.rect);
    put(out, list.timeTitle.rect);
    put(out, list.frequencyTitle.rect);
    for (const sonicle2::GraphLegendEntry& entry : list.legend)
        put(out, entry.name.rect);
    for (const sonicle2::GraphLegendEntry& entry : list.legend) {
        put(out, {double(entry.series)});
        put(out, entry.sample);
    }
    for (const GraphSeries& series : list.series) {
        put(out, {series.style == GraphSeries::Style::Line ? 0.0 : 1.0, colourOf(series.pen),
                  series.penWidth, series.fill ? colourOf(*series.fill) : -1.0,
                  double(series.points.size())});
        for (const sonicle2::GraphPoint& point : series.points) {
            const sonicle2::GraphPoint at = list.pixelOf(point);
            put(out, {point.x, point.y, at.x, at.y});
        }
    }
    return out.data();
}

// The list's texts, in the order of their boxes in sonicle2_graph_list, one a line.
PAGE_EXPORT const char* sonicle2_graph_texts(PageSession* page) {
    const GraphDisplayList& list = graphOf(page).list();
    std::string& out = page->text;
    out.clear();
    auto add = [&](const std::string& text) { out.append(text).push_back('\n'); };
    for (const std::vector<GraphText>* texts : {&list.timeNumbers, &list.frequencyNumbers})
        for (const GraphText& text : *texts)
            add(text.text);
    add(list.timeTitle.text);
    add(list.frequencyTitle.text);
    for (const sonicle2::GraphLegendEntry& entry : list.legend)
        add(entry.name.text);
    return out.c_str();
}
