/*
 * Builds a fixed-size modal box around a scrolling label and resizes it for each text. ShowMessage
 * normalises the line breaks, puts the text in the label, has FitText measure it and only then
 * enters the modal loop, which ends when the button calls done. The label is the single store of
 * the text, so FitText and Message both read it back from there, and Message still answers after
 * the box has closed.
 */
#include "app/TMessageWindow.h"

#include "app/ModalResult.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace lorventa {
namespace {

constexpr int kClientWidth = 390;
constexpr int kClientHeight = 136;
constexpr int kTextTop = 8;
constexpr int kTextHeight = 100;
constexpr int kButtonWidth = 69;
constexpr int kButtonHeight = 25;
constexpr int kTextMargin = 4;

}  // namespace

TMessageWindow::TMessageWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MessageWindow"));
  setWindowTitle(QString());
  setModal(true);

  mScrollBox = new QScrollArea(this);
  mScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
  mScrollBox->setFrameShape(QFrame::NoFrame);
  mScrollBox->setWidgetResizable(true);
  mScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mScrollBox->verticalScrollBar()->setSingleStep(3);
  QPalette tint = mScrollBox->palette();
  tint.setColor(QPalette::Window, QColor(215, 228, 242));  // the inactive caption gradient
  mScrollBox->setPalette(tint);
  mScrollBox->setAutoFillBackground(true);

  mText = new QLabel;
  mText->setObjectName(QStringLiteral("Text"));
  mText->setAlignment(Qt::AlignCenter);
  mText->setWordWrap(true);
  // Plain text keeps characters such as < and & in a message literal instead of letting the label
  // detect markup.
  mText->setTextFormat(Qt::PlainText);
  mText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mText->setMargin(kTextMargin);
  QFont font = mText->font();
  font.setPixelSize(13);
  mText->setFont(font);
  mText->setPalette(tint);
  mText->setAutoFillBackground(true);
  mScrollBox->setWidget(mText);

  mOk = new QPushButton(QStringLiteral("ОК"), this);
  mOk->setObjectName(QStringLiteral("B_OK"));
  mOk->setDefault(true);
  connect(mOk, &QPushButton::clicked, this, [this] { done(kResultOk); });
  // Runs last because it positions the scroll area and the button, which must both exist by now.
  FitText();
}

void TMessageWindow::ShowMessage(const QString& text) {
  QString shown = text;
  // Pairs are replaced before single characters: a lone-CR pass run first would turn each pair
  // into two line breaks. For example "a\n\rb" becomes "a\nb", not "a\n\nb".
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  mText->setText(shown);
  FitText();
  exec();
}

QString TMessageWindow::Message() const {
  return mText->text();
}

void TMessageWindow::FitText() {
  // Used only when no screen is available. The limits below then come to 921 × 614.
  QRect screen(0, 0, 1024, 768);
  if (const QScreen* shown =
          parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
    screen = shown->availableGeometry();
  }
  // The outer max keeps each upper limit at or above the lower one, as std::clamp requires, even
  // on a very small screen.
  const int maxWidth = std::max(kClientWidth, screen.width() * 9 / 10);
  const int maxHeight = std::max(kClientHeight, screen.height() * 8 / 10);
  // Room for the vertical scroll bar is always kept, so the lines never rewrap under it.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mScrollBox);
  const int chrome = 2 * kTextMargin + scrollBar;

  // A label wraps only between words: the window is made as wide as the longest word.
  const QFontMetrics metrics(mText->font());
  int widestWord = 0;
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  for (const QString& word : mText->text().split(kBlanks, Qt::SkipEmptyParts)) {
    widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
  }
  // With a 16-pixel scroll bar, a widest word of 500 pixels gives 500 + 24 + 2 = 526; a widest
  // word of 300 stays at the minimum of 390.
  const int width = std::clamp(widestWord + chrome + 2, kClientWidth, maxWidth);
  // Should a word be wider even than that, the text scrolls sideways rather than lose its end.
  mText->setMinimumWidth(std::min(widestWord + 2 * kTextMargin + 2, width - scrollBar));

  // The strip below the text: 136 - 8 - 100 = 28 pixels, kept at any window height.
  const int buttonArea = kClientHeight - kTextTop - kTextHeight;
  // Measured at the width left beside the scroll bar, so the height holds whether or not the bar
  // appears. A text 300 pixels high gives 8 + 300 + 28 = 336.
  const int textHeight = mText->heightForWidth(width - scrollBar);
  const int height = std::clamp(kTextTop + textHeight + buttonArea, kClientHeight, maxHeight);

  mScrollBox->setGeometry(0, kTextTop, width, height - kTextTop - buttonArea);
  mOk->setGeometry((width - kButtonWidth) / 2, height - kButtonHeight - 4, kButtonWidth,
                   kButtonHeight);
  // The size is fixed again only if it changed or was never fixed, which is the case while the
  // minimum and maximum still differ.
  if (size() != QSize(width, height) || minimumSize() != maximumSize()) {
    setFixedSize(width, height);
  }
}

}  // namespace lorventa
