// The panel of a lesson chosen from Tools > Lessons: its question for the class and what the
// formula predicts. A small window beside the main one that stays open while the run goes on,
// until it is closed or another lesson takes its place.
#pragma once

#include <QDialog>

class QLabel;

namespace sonicle2 {

class LessonPanel : public QDialog {
    Q_OBJECT
  public:
    explicit LessonPanel(QWidget* parent);

    // Shows the lesson's title and text, raised above the main window.
    void showLesson(const QString& title, const QString& text);

  private:
    QLabel* text_;
};

}  // namespace sonicle2
