#pragma once
// A small square filled with a colour setting's value, 0x00BBGGRR (red in the low byte). The
// value is kept whole, so a stored colour with a high byte survives being shown and saved. A
// click (either button) or Space asks the dialog for a new colour through ColourRequested; the
// dialog owns the one colour dialog all swatches share.

#include <QFrame>

#include <cstdint>

namespace lorventa::config {

class ColourSwatch : public QFrame {
  Q_OBJECT

 public:
  explicit ColourSwatch(QWidget* parent);

  std::int32_t Colour() const { return mColour; }
  // Emits ColourChanged every time, so what reacts to a colour also reacts to a load.
  void SetColour(std::int32_t colour);

  static QColor ToQColor(std::int32_t colour);
  static std::int32_t FromQColor(const QColor& colour);

 signals:
  void ColourChanged(std::int32_t colour);
  void ColourRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::int32_t mColour = 0;
};

}  // namespace lorventa::config
