/*
 * Puts off fetching the two tool-bar extension icons until they are used. standardIcon() wraps
 * them in an engine that notes only the style and which icon is meant; the first call that needs
 * the icon fetches it through icon(), and later calls reuse it.
 */
#include "lazy_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace sonicle2 {
namespace {

// An icon that stands for one of a style's standard icons and fetches it when first used.
class DeferredIconEngine final : public QIconEngine {
  public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // A style's standard icon is there to be drawn: asking about it does not fetch it.
    bool isNull() override { return fetched_ ? icon_.isNull() : style_.isNull(); }
    // The copy starts unfetched, even if this engine already has its icon.
    QIconEngine* clone() const override { return new DeferredIconEngine(style_, which_); }

  private:
    // If the style is gone before the first use, this returns an empty icon that draws nothing; an
    // icon once fetched outlives the style.
    QIcon& icon() {
        if (!fetched_ && style_) {
            icon_ = style_->standardIcon(which_);
            fetched_ = true;
        }
        return icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool fetched_ = false;
};

}  // namespace

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    // The engine is given baseStyle(), not this style, which would only answer with another
    // deferred icon.
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace sonicle2
