#pragma once
// The modal result window in which Open and every export show their closing text: the text
// centred and wrapped in a scrolling area, one "ОК" button at the bottom. It is 390 × 136 for a
// short text; a word longer than a line (a long library name) widens it, and a long text makes
// it taller, up to most of the screen, beyond which the text scrolls. Every line stays readable.

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace lorventa {

class TMessageWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TMessageWindow(QWidget* parent);

  // The library's line breaks ("\n\r" included) are shown as line breaks.
  void ShowMessage(const QString& text);
  QString Message() const;

 private:
  // Sizes the window to the text set in mText.
  void FitText();

  QScrollArea* mScrollBox;
  QLabel* mText;
  QPushButton* mOk;
};

}  // namespace lorventa
