// The worksheet of the page's last run (present/worksheet.h), for the script to lay out as the
// part of the page that it prints. The script writes the page's own address first, so that the
// link opens this very page (served or the single file) with the run's set-up, and the object
// name of the lesson chosen last, if any, whose question the sheet asks of the lesson's run.
//
// The sheet crosses as one text: a line per field, in the order sonicle2_worksheet lists them,
// then the column titles and the answer captions on a line each, then one line
// per row of the table; the column titles, the answer captions and a row's cells are separated
// by tabs. No field holds a line break or a tab.
#include <array>
#include <string>

#include "present/lessons.h"
#include "present/worksheet.h"
#include "web/page_export.h"
#include "web/page_session.h"

// The page's number formatter (page_exports.cpp).
extern "C" int sonicle2_format_fixed(double value, int decimals, char* out, int capacity);

namespace {

// The page's address (0) and the chosen lesson's object name (1), as the script wrote them.
std::array<std::string, 2> inputs;

std::string pageFixed(double value, int decimals) {
    char text[64];
    const int length = sonicle2_format_fixed(value, decimals, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

// A field on one line.
void put(std::string& out, const std::string& field, char after) {
    for (const char c : field)
        out += c == '\n' || c == '\t' ? ' ' : c;
    out += after;
}

template <typename Fields>
void putAll(std::string& out, const Fields& fields) {
    std::size_t i = 0;
    for (const std::string& field : fields)
        put(out, field, ++i == std::size(fields) ? '\n' : '\t');
    if (i == 0)
        out += '\n';
}

}  // namespace

// Room for an input (0 the page's address, 1 the chosen lesson's name), `length` bytes of
// UTF-8, for the script to write into.
PAGE_EXPORT char* sonicle2_worksheet_input(int which, int length) {
    std::string& input = inputs[which == 1 ? 1 : 0];
    input.assign(static_cast<std::size_t>(length < 0 ? 0 : length), '\0');
    return input.data();
}

// The sheet as described above. Valid until the next text.
PAGE_EXPORT const char* sonicle2_worksheet(PageSession* page) {
    const sonicle2::Session& session = page->session.session();
    const sonicle2::Worksheet sheet = sonicle2::worksheet(
        session.measurements(),
        sonicle2::worksheetSetup(session, inputs[0], sonicle2::lessonNamed(inputs[1])), pageFixed);
    std::string& out = page->text;
    out.clear();
    for (const std::string* field :
         {&sheet.title, &sheet.setupCaption, &sheet.setup, &sheet.linkCaption, &sheet.link,
          &sheet.questionCaption, &sheet.question, &sheet.tableCaption, &sheet.noPulses})
        put(out, *field, '\n');
    putAll(out, sheet.columnTitles);
    putAll(out, sheet.answerCaptions);
    for (const sonicle2::Worksheet::Row& row : sheet.rows)
        putAll(out, row);
    return out.c_str();
}
