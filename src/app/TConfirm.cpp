/*
 * Builds the modal overwrite question once and reuses it, with the message replaced on each Ask. A
 * button closes the dialog with its own result code, which Ask turns into the answer the export
 * works with.
 */
#include "app/TConfirm.h"

#include "app/ModalResult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorventa {

TConfirm::TConfirm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Confirm"));
  setWindowTitle(QString());
  setModal(true);

  mFileExist = new QLabel(QStringLiteral("Файл с таким именем уже существует!"), this);
  mFileExist->setObjectName(QStringLiteral("FileExist"));
  mFileExist->setAlignment(Qt::AlignCenter);
  mFileExist->setWordWrap(true);
  mFileExist->setMinimumWidth(320);

  auto* rewrite = new QLabel(QStringLiteral("Перезаписать?"), this);
  rewrite->setObjectName(QStringLiteral("Rewrite"));
  rewrite->setAlignment(Qt::AlignCenter);
  QFont bold = rewrite->font();
  bold.setBold(true);
  rewrite->setFont(bold);

  auto* buttons = new QHBoxLayout;
  const auto addButton = [&](const char* name, const QString& text, int result) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default, which would move the default role to
    // whichever has the focus. Turning this off keeps it on Да.
    button->setAutoDefault(false);
    // The code is captured by value because the click comes long after addButton has returned.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons->addWidget(button);
    return button;
  };
  addButton("Yes", QStringLiteral("Да"), kResultYes)->setDefault(true);
  addButton("YesToAll", QStringLiteral("Всё"), kResultYesToAll);
  addButton("No", QStringLiteral("Нет"), kResultNo);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mFileExist);
  layout->addWidget(rewrite);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

OverwriteAnswer TConfirm::Ask(const QString& message) {
  mFileExist->setText(message);
  switch (exec()) {
    case kResultYes:
      return OverwriteAnswer::Yes;
    case kResultYesToAll:
      return OverwriteAnswer::YesToAll;
    // Нет arrives as 7, Esc or the close box as 0, and both end here.
    default:
      return OverwriteAnswer::No;
  }
}

}  // namespace lorventa
