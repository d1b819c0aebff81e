// The worksheet (present/worksheet.h) as a PDF for the printer: on one A4 or Letter page, the
// title, the set-up and its link, the lesson's question, the scene and both pulse charts as the
// window shows them, the table of received pulses and blank lines for the answers.
//
// The table flows down as many columns as the page's width holds; where its rows do not fit the
// room left on the page, its type shrinks, down to a smallest size that still reads on paper.
// Rows beyond that (a run resumed long after its end) go on over further pages, so that no row is
// ever left out.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPageSize>

#include "present/worksheet.h"

namespace sonicle2 {

struct WorksheetPictures {
    QImage scene;
    QImage emittedChart;
    QImage receivedChart;
    QString emittedCaption;  // the charts' keys as the window has them
    QString receivedCaption;
};

// A4, or Letter where the locale measures in US units.
QPageSize::PageSizeId worksheetPageSize(const QLocale& locale);

QByteArray worksheetPdf(const Worksheet& sheet, const WorksheetPictures& pictures,
                        QPageSize::PageSizeId pageSize);

}  // namespace sonicle2
