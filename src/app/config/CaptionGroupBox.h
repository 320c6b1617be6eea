#pragma once
// A group box whose caption can take a colour of its own without passing it on to the controls
// inside (a palette would): the preview groups show their name colour in their caption.

#include <QGroupBox>

namespace lorventa::config {

class CaptionGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  CaptionGroupBox(const QString& caption, QWidget* parent);

  // An invalid colour restores the style's own.
  void SetCaptionColour(const QColor& colour);
  QColor CaptionColour() const { return mCaptionColour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor mCaptionColour;
};

}  // namespace lorventa::config
