// The Contents window: the help text, a formatted explanation of the Doppler effect and of the
// main window's controls, with the maker's web address below it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTextEdit;

namespace sonicle2 {

class ClickLabel;

class Tform3 : public QDialog {
    Q_OBJECT

  public:
    explicit Tform3(QWidget* owner);

    QPushButton* OKButton;
    QTextEdit* RichEdit1;
    QLabel* StaticText8;
    ClickLabel* Label2;
    QLabel* Image1;
    QLabel* StaticText2;
    QLabel* StaticText1;
    QLabel* Label3;

    // Builds the help text in RichEdit1; the constructor runs it once.
    void FormCreate();
    // Opens the maker's home page in the default browser (Label2's click).
    void Label1Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Each acts on RichEdit1 at its caret, which stays at the end of the text while it is built.
    void SetRunFont(int charset, const QString& face, int points);
    void SetRunStyle(const QColor& color, bool italic);
    void WriteRun(const QString& text);
    void LinesAdd(const QString& text);
};

}  // namespace sonicle2
