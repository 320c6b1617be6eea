#include "app/TMessageWindow.h"

#include "app/ModalResult.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace lorventa {
namespace {

constexpr int kClientWidth = 390;
constexpr int kClientHeight = 136;
constexpr int kTextTop = 8;
constexpr int kTextHeight = 100;
constexpr int kButtonWidth = 69;
constexpr int kButtonHeight = 25;

}  // namespace

TMessageWindow::TMessageWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MessageWindow"));
  setWindowTitle(QString());
  setModal(true);
  setFixedSize(kClientWidth, kClientHeight);

  auto* scrollBox = new QScrollArea(this);
  scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
  scrollBox->setFrameShape(QFrame::NoFrame);
  scrollBox->setGeometry(0, kTextTop, kClientWidth, kTextHeight);
  scrollBox->setWidgetResizable(true);
  scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollBox->verticalScrollBar()->setSingleStep(3);
  QPalette tint = scrollBox->palette();
  tint.setColor(QPalette::Window, QColor(215, 228, 242));  // the inactive caption gradient
  scrollBox->setPalette(tint);
  scrollBox->setAutoFillBackground(true);

  mText = new QLabel;
  mText->setObjectName(QStringLiteral("Text"));
  mText->setAlignment(Qt::AlignCenter);
  mText->setWordWrap(true);
  mText->setTextFormat(Qt::PlainText);
  mText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mText->setMargin(4);
  QFont font = mText->font();
  font.setPixelSize(13);
  mText->setFont(font);
  mText->setPalette(tint);
  mText->setAutoFillBackground(true);
  scrollBox->setWidget(mText);

  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setObjectName(QStringLiteral("B_OK"));
  ok->setGeometry((kClientWidth - kButtonWidth) / 2, kClientHeight - kButtonHeight - 4,
                  kButtonWidth, kButtonHeight);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { done(kResultOk); });
}

void TMessageWindow::ShowMessage(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  mText->setText(shown);
  exec();
}

QString TMessageWindow::Message() const {
  return mText->text();
}

}  // namespace lorventa
