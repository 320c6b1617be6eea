/*
 * Builds the modal exit question once and reduces its result to yes or no. The main window asks it
 * before ending the program from the exit command.
 */
#include "app/TExitConfirm.h"

#include "app/ModalResult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorventa {

TExitConfirm::TExitConfirm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExitConfirm"));
  setWindowTitle(QStringLiteral("Выход"));
  setModal(true);

  auto* label = new QLabel(QStringLiteral("Выйти из программы?"), this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setAlignment(Qt::AlignCenter);

  auto* yes = new QPushButton(QStringLiteral("Да"), this);
  yes->setObjectName(QStringLiteral("Exit_OK"));
  connect(yes, &QPushButton::clicked, this, [this] { done(kResultYes); });
  auto* no = new QPushButton(QStringLiteral("Нет"), this);
  no->setObjectName(QStringLiteral("Exit_Cancel"));
  // Enter pressed as the dialog comes up means Нет, so a hasty key does not end the program.
  no->setDefault(true);
  connect(no, &QPushButton::clicked, this, [this] { done(kResultNo); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes);
  buttons->addWidget(no);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(buttons);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TExitConfirm::Ask() {
  // Да closes with 6; Нет gives 7 and Esc or the close box 0, so both of those compare as false.
  return exec() == kResultYes;
}

}  // namespace lorventa
