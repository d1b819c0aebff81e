// The program's style hands out the tool-bar extension icons unfetched; drawn, they must look
// exactly as the style's own, and every other icon must be the style's own.
#include <QApplication>
#include <QtTest>

#include "lazy_icon_style.h"
#include "screen_density.h"

using namespace sonicle2;

namespace {

QImage pixels(const QIcon& icon, int side) {
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class TestLazyIconStyle : public QObject {
    Q_OBJECT
  public:
    static void initMain() { fixPixelSizes(); }

  private slots:
    void iconsLookAsTheStylesOwn_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("horizontal extension") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
        QTest::newRow("vertical extension") << int(QStyle::SP_ToolBarVerticalExtensionButton);
        QTest::newRow("warning, passed through") << int(QStyle::SP_MessageBoxWarning);
    }

    void iconsLookAsTheStylesOwn() {
        QFETCH(int, which);
        const auto icon = QStyle::StandardPixmap(which);
        LazyIconStyle style;
        const QIcon lazy = style.standardIcon(icon);
        const QIcon own = style.baseStyle()->standardIcon(icon);
        QVERIFY(!own.isNull());
        QVERIFY(!lazy.isNull());
        for (int side : {8, 16, 32}) {
            QCOMPARE(lazy.actualSize(QSize(side, side)), own.actualSize(QSize(side, side)));
            QCOMPARE(pixels(lazy, side), pixels(own, side));
        }
        QCOMPARE(lazy.availableSizes(), own.availableSizes());
        // A copy detached before the first use draws the same.
        QIcon copy = style.standardIcon(icon);
        copy.detach();
        QCOMPARE(pixels(copy, 16), pixels(own, 16));
    }
};

QTEST_MAIN(TestLazyIconStyle)
#include "tst_lazy_icon_style.moc"
