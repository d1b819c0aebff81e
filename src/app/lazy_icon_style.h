// The program's style: Qt's own, except that the tool-bar extension icons (the chevron of a menu
// bar too narrow for its items) are fetched from it only when first drawn. Every menu bar asks
// for one as it is made, and fetching it makes Qt load and question each of its image-format
// plugins, a few milliseconds of start-up for an icon that a menu bar as wide as this window never
// shows.
#pragma once

#include <QProxyStyle>

namespace sonicle2 {

class LazyIconStyle final : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace sonicle2
