#pragma once
// The modal result window in which Open and every export show their closing text: fixed size,
// the text centred and wrapped in a scrolling area, one "ОК" button at the bottom.

#include <QDialog>

class QLabel;

namespace lorventa {

class TMessageWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TMessageWindow(QWidget* parent);

  // The library's line breaks ("\n\r" included) are shown as line breaks.
  void ShowMessage(const QString& text);
  QString Message() const;

 private:
  QLabel* mText;
};

}  // namespace lorventa
