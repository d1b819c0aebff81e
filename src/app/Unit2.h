// The About window: who made the program and on what terms it may be used.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sonicle2 {

class Tform2 : public QDialog {
    Q_OBJECT

  public:
    explicit Tform2(QWidget* owner);

    QPushButton* OKButton;
    QPlainTextEdit* Memo1;
    QLabel* StaticText8;
    QLabel* Image1;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* Label2;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace sonicle2
