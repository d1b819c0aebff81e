/*
 * Shows a frequency plot in a window of its own and passes measurements on to it through follow().
 */
#include "app/frequency_graph_window.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/frequency_plot.h"
#include "present/texts.h"

namespace sonicle2 {

// Qt::Window makes this a separate window although it has a parent, which still deletes it.
FrequencyGraphWindow::FrequencyGraphWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frequencyGraph"));
    setWindowTitle(QString::fromUtf8(text(Text::FrequencyGraphTitle)));
    resize(640, 420);

    plot_ = new FrequencyPlot(this);
    plot_->setObjectName(QStringLiteral("frequencyChart"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
}

void FrequencyGraphWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The title is a stored copy, so a language change has to fetch it again.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QString::fromUtf8(text(Text::FrequencyGraphTitle)));
}

void FrequencyGraphWindow::follow(const RunMeasurements& measurements) {
    plot_->follow(measurements);
}

}  // namespace sonicle2
