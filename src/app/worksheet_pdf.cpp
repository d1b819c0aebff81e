/*
 * Lays a worksheet out as a PDF held in memory: title, labelled lines, pictures, ruled answer
 * space and a table. worksheetPdf sets up the page, then a SheetPainter works from the top down,
 * with the running height y_ handed from one block to the next. The later answers are placed from
 * the page's foot, and the table gets the room left between. Its type size and column count come
 * from measured text before a row is drawn, and rows that still do not fit go on over new pages.
 */
#include "app/worksheet_pdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>

namespace sonicle2 {
namespace {

constexpr double kMarginMm = 15;
constexpr double kPictureMmPerPixel = 0.13;  // the scene 78 mm wide, the charts 62 mm high
constexpr int kPictureMagnification = 4;     // whole pixels, so that no viewer blurs them
constexpr double kChartGapMm = 6;
constexpr double kAnswerLineMm = 7;
constexpr double kBesidePicturesMm = 8;  // between the pictures and the answer beside them
constexpr double kTableLargestPoints = 8;
constexpr double kTableSmallestPoints = 6;
constexpr double kTableColumnGapMm = 6;
// Added to a cell's widest text; paintRow leaves half of it free on the right, so half remains on
// the left.
constexpr double kCellPaddingMm = 1.5;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Where the family is missing, Qt puts another in its place; the table's widths are measured in
// the font obtained, so the layout follows it.
QFont sheetFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// How the table's rows go down its columns at one size of type.
struct TableLayout {
    double points = kTableLargestPoints;
    std::array<double, Worksheet::kColumns> cellWidths{};
    // The sum of cellWidths, without the gap to the next column.
    double columnWidth = 0;
    double rowHeight = 0;
    double headerHeight = 0;  // the titles may take two lines, broken between words
    int columns = 1;

    // Whole rows under the header: a height of 100 with a header of 9 and rows of 4 gives 91 / 4 =
    // 22.75, so 22. The lower limit of 1 also covers a height too small for the header; with it
    // each page takes at least one row, and paintTable's loop comes to an end.
    int rowsPerColumn(double height) const {
        return std::max(1, static_cast<int>(std::floor((height - headerHeight) / rowHeight)));
    }
    int capacity(double height) const { return columns * rowsPerColumn(height); }
};

// Meant for a single call of paint, since y_ is not set back to 0. It keeps references, so the
// writer and the sheet must outlive it, and the writer's page must be set up before, because
// painting begins in the constructor.
class SheetPainter {
  public:
    SheetPainter(QPdfWriter& writer, const Worksheet& sheet)
        : writer_(writer), sheet_(sheet), painter_(&writer), unit_(writer.resolution() / 25.4) {
        // The pictures as they are: a lossy encoding would blur their edges and shift colours.
        painter_.setRenderHint(QPainter::LosslessImageRendering);
    }

    void paint(const WorksheetPictures& pictures) {
        const double width = writer_.width();
        painter_.setFont(sheetFont(16, true));
        y_ += paintText(QRectF(0, 0, width, 0), Qt::TextWordWrap, qs(sheet_.title)) + mm(3);
        // Broken at any character, as a long run without spaces, such as a link, would otherwise
        // leave the page.
        labelled(sheet_.setupCaption, sheet_.setup, Qt::TextWrapAnywhere);
        labelled(sheet_.linkCaption, sheet_.link, Qt::TextWrapAnywhere);
        if (!sheet_.question.empty())
            labelled(sheet_.questionCaption, sheet_.question, Qt::TextWordWrap);
        y_ += mm(2);
        // The first answer (the prediction) beside the pictures, the others across the page's
        // foot, so that the table has the room between.
        const double picturesTop = y_;
        // This moves y_ below the pictures, so picturesTop has to be taken before it.
        const double picturesRight = paintPictures(pictures);
        y_ += mm(5);
        double answersTop = writer_.height();
        // Counts the answers after the first: three captions take off two heights, one or none
        // takes off nothing.
        for (std::size_t i = sheet_.answerCaptions.size(); i-- > 1;)
            answersTop -= answerHeight();
        // Taken before the loop below, which moves answersTop down again as it paints.
        const double tableBottom = answersTop - mm(4);
        // The answers before the table, which may go on over further pages.
        for (std::size_t i = 0; i < sheet_.answerCaptions.size(); ++i) {
            if (i == 0) {
                const double left = picturesRight + mm(kBesidePicturesMm);
                paintAnswer(sheet_.answerCaptions[i], left, picturesTop, width - left);
            } else {
                paintAnswer(sheet_.answerCaptions[i], 0, answersTop, width);
                answersTop += answerHeight();
            }
        }
        paintTable(tableBottom);
    }

  private:
    // At 1200 dots per inch unit_ is 1200 / 25.4 = 47.2, so 15 mm come to about 709 units.
    double mm(double millimetres) const { return millimetres * unit_; }

    // Draws the text in the box's width from its top, and says how high it came out.
    double paintText(const QRectF& box, int flags, const QString& text) {
        const QRectF bounds =
            painter_.boundingRect(box, flags | Qt::AlignLeft | Qt::AlignTop, text);
        // Drawn in the measured rectangle, because callers pass a box of height 0, to which the
        // text would be clipped.
        painter_.drawText(bounds, flags | Qt::AlignLeft | Qt::AlignTop, text);
        return bounds.height();
    }

    // A bold caption with its text beside it, wrapped within the page's width.
    void labelled(const std::string& caption, const std::string& text, int wrap) {
        painter_.setFont(sheetFont(10, true));
        const QString captionText = qs(caption);
        const double captionWidth = painter_.fontMetrics().horizontalAdvance(captionText) + mm(2);
        const double captionHeight = paintText(QRectF(0, y_, captionWidth, 0), 0, captionText);
        painter_.setFont(sheetFont(10));
        const double textH =
            paintText(QRectF(captionWidth, y_, writer_.width() - captionWidth, 0), wrap, qs(text));
        // The taller of the two decides, so that a wrapped text does not run into the next
        // caption.
        y_ += std::max(captionHeight, textH) + mm(1.5);
    }

    // The scene, then the two charts under their keys, at one scale, pixels kept square. Returns
    // where they end on the right.
    double paintPictures(const WorksheetPictures& pictures) {
        const double pixel = mm(kPictureMmPerPixel);
        painter_.setFont(sheetFont(8));
        const double captionHeight = painter_.fontMetrics().height() * 1.2;
        // The scene has no caption but starts below the caption line too, level with the charts.
        const double top = y_ + captionHeight;
        const QRectF sceneBox(0, top, pictures.scene.width() * pixel,
                              pictures.scene.height() * pixel);
        drawPicture(sceneBox, pictures.scene);
        double x = sceneBox.right() + mm(kChartGapMm);
        double bottom = sceneBox.bottom();
        for (const auto& [chart, caption] :
             {std::pair{&pictures.emittedChart, &pictures.emittedCaption},
              std::pair{&pictures.receivedChart, &pictures.receivedCaption}}) {
            const QRectF box(x, top, chart->width() * pixel, chart->height() * pixel);
            painter_.drawText(QRectF(box.center().x() - mm(15), y_, mm(30), captionHeight),
                              Qt::AlignHCenter | Qt::AlignTop, *caption);
            drawPicture(box, *chart);
            x = box.right() + mm(kChartGapMm);
            bottom = std::max(bottom, box.bottom());
        }
        y_ = bottom;
        // After the loop x is one gap past the last chart; the gap is taken back to give its right
        // edge.
        return x - mm(kChartGapMm);
    }

    void drawPicture(const QRectF& box, const QImage& picture) {
        // Each pixel becomes a block of 4 x 4 equal ones, so 600 x 360 turns into 2400 x 1440. The
        // printed size stays that of the box.
        const QImage magnified = picture.scaled(picture.size() * kPictureMagnification,
                                                Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter_.drawImage(box, magnified);
    }

    // Must agree with what paintAnswer draws, in font and line spacing, or the answers at the foot
    // would overlap or leave the page. Measured for the writer, whose resolution differs from the
    // screen's.
    double answerHeight() const {
        return QFontMetricsF(sheetFont(10, true), &writer_).height() +
               Worksheet::kAnswerLines * mm(kAnswerLineMm);
    }

    // A caption and the blank lines under it.
    void paintAnswer(const std::string& caption, double left, double top, double width) {
        painter_.setFont(sheetFont(10, true));
        const double height = painter_.fontMetrics().height();
        painter_.drawText(QRectF(left, top, width, height), Qt::AlignLeft | Qt::AlignTop,
                          qs(caption));
        painter_.setPen(QPen(Qt::gray, mm(0.2)));
        for (int line = 1; line <= Worksheet::kAnswerLines; ++line) {
            const double y = top + height + line * mm(kAnswerLineMm);
            painter_.drawLine(QPointF(left, y), QPointF(left + width, y));
        }
        // The pen also colours text: left grey, it would grey what is painted next.
        painter_.setPen(Qt::black);
    }

    TableLayout tableLayout(double points) const {
        TableLayout layout;
        layout.points = points;
        const QFontMetricsF plain(sheetFont(points), &writer_);
        const QFontMetricsF bold(sheetFont(points, true), &writer_);
        layout.rowHeight = plain.height() * 1.25;
        for (int cell = 0; cell < Worksheet::kColumns; ++cell) {
            const QString title = qs(sheet_.columnTitles[cell]);
            double widest = 0;
            // A title may break between words, so only its longest word sets a lower limit to the
            // width.
            for (const QString& word : title.split(u' '))
                widest = std::max(widest, bold.horizontalAdvance(word));
            for (const Worksheet::Row& row : sheet_.rows)
                widest = std::max(widest, plain.horizontalAdvance(qs(row[cell])));
            layout.cellWidths[cell] = widest + mm(kCellPaddingMm);
            layout.columnWidth += layout.cellWidths[cell];
            // Measured half a padding narrower than paintRow draws it, so the title takes no more
            // lines there than counted here. The height gets the same spare space as a row.
            const QRectF titleBox = bold.boundingRect(QRectF(0, 0, widest, 0),
                                                      Qt::TextWordWrap | Qt::AlignRight, title);
            layout.headerHeight = std::max(layout.headerHeight,
                                           titleBox.height() + layout.rowHeight - plain.height());
        }
        const double gap = mm(kTableColumnGapMm);
        // n columns need only n - 1 gaps, hence the gap added to the page's width. With 180 mm,
        // columns of 40 and gaps of 6, 186 / 46 gives 4, which take 4 * 40 + 3 * 6 = 178 mm. A
        // column wider than the page still counts as one.
        layout.columns =
            std::max(1, static_cast<int>((writer_.width() + gap) / (layout.columnWidth + gap)));
        return layout;
    }

    // More columns first; then smaller type, half a point at a time, down to the smallest.
    TableLayout fittingLayout(double height) const {
        const int rows = static_cast<int>(sheet_.rows.size());
        // Tries 8, 7.5, 7 and 6.5 points. The smallest size is returned without a test, since
        // paintTable carries the remaining rows over to further pages.
        for (double points = kTableLargestPoints; points > kTableSmallestPoints; points -= 0.5) {
            const TableLayout layout = tableLayout(points);
            if (layout.capacity(height) >= rows)
                return layout;
        }
        return tableLayout(kTableSmallestPoints);
    }

    void paintTable(double bottom) {
        painter_.setFont(sheetFont(10, true));
        painter_.drawText(QRectF(0, y_, writer_.width(), mm(10)), Qt::AlignLeft | Qt::AlignTop,
                          qs(sheet_.tableCaption));
        y_ += painter_.fontMetrics().height() * 1.3;
        if (sheet_.rows.empty()) {
            painter_.setFont(sheetFont(10));
            painter_.drawText(QRectF(0, y_, writer_.width(), mm(10)), Qt::AlignLeft | Qt::AlignTop,
                              qs(sheet_.noPulses));
            return;
        }
        // Chosen once, for the first page's room, and kept on further pages, so that type and
        // column widths stay the same throughout.
        const TableLayout layout = fittingLayout(bottom - y_);
        std::size_t next = 0;
        double top = y_;
        double height = bottom - y_;
        for (;;) {
            next = paintColumns(layout, next, top, height);
            if (next >= sheet_.rows.size())
                break;
            // The answers stay on the first page; further pages hold only the table.
            writer_.newPage();
            // Heights count from inside the top margin, so a further page offers its full
            // printable height.
            top = 0;
            height = writer_.height();
        }
    }

    // Fills the columns of one page from row `first` on; returns the row after the last painted.
    std::size_t paintColumns(const TableLayout& layout, std::size_t first, double top,
                             double height) {
        const int perColumn = layout.rowsPerColumn(height);
        std::size_t row = first;
        // Rows run down a column before the next one starts: 50 rows at 22 a column fill 22, 22
        // and 6. The test on row keeps a header from standing over an empty column.
        for (int column = 0; column < layout.columns && row < sheet_.rows.size(); ++column) {
            const double left = column * (layout.columnWidth + mm(kTableColumnGapMm));
            painter_.setFont(sheetFont(layout.points, true));
            paintRow(layout, sheet_.columnTitles, left, top, layout.headerHeight,
                     Qt::AlignBottom | Qt::TextWordWrap);
            painter_.setPen(QPen(Qt::black, mm(0.2)));
            const double rule = top + layout.headerHeight;
            painter_.drawLine(QPointF(left, rule), QPointF(left + layout.columnWidth, rule));
            painter_.setPen(Qt::black);
            painter_.setFont(sheetFont(layout.points));
            for (int i = 0; i < perColumn && row < sheet_.rows.size(); ++i, ++row)
                paintRow(layout, sheet_.rows[row], left, rule + i * layout.rowHeight,
                         layout.rowHeight, Qt::AlignVCenter);
        }
        return row;
    }

    // Numbers right-aligned, so that their decimals line up.
    void paintRow(const TableLayout& layout, const Worksheet::Row& cells, double left, double top,
                  double height, int flags) {
        double x = left;
        for (int cell = 0; cell < Worksheet::kColumns; ++cell) {
            const double w = layout.cellWidths[cell];
            painter_.drawText(QRectF(x, top, w - mm(kCellPaddingMm) / 2, height),
                              Qt::AlignRight | flags, qs(cells[cell]));
            x += w;
        }
    }

    QPdfWriter& writer_;
    const Worksheet& sheet_;
    QPainter painter_;
    double unit_;  // device pixels per millimetre
    double y_ = 0;
};

}  // namespace

// Only the US system gets Letter; the British imperial one, which Qt tells apart, gets A4 like the
// metric one.
QPageSize::PageSizeId worksheetPageSize(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                   : QPageSize::A4;
}

QByteArray worksheetPdf(const Worksheet& sheet, const WorksheetPictures& pictures,
                        QPageSize::PageSizeId pageSize) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(qs(sheet.title));
        writer.setCreator(QStringLiteral("sonicle2"));
        writer.setPageSize(QPageSize(pageSize));
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                              QPageLayout::Millimeter);
        // The temporary lives to the end of this statement, where its QPainter ends and completes
        // the document. That has to happen while the writer and the open buffer still exist, and
        // before pdf is returned.
        SheetPainter(writer, sheet).paint(pictures);
    }
    return pdf;
}

}  // namespace sonicle2
