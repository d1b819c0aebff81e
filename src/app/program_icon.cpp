#include "program_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace sonicle2 {

namespace {

QPixmap png(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

const QIcon& programIcon() {
    static const QIcon icon = [] {
        QIcon i;
        i.addPixmap(png(QStringLiteral(":/sonicle2.png")));
        i.addPixmap(png(QStringLiteral(":/sonicle2-128.png")));
        return i;
    }();
    return icon;
}

}  // namespace sonicle2
