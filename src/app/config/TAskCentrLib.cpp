/*
 * Asks for the partition name in a small modal window. The constructor builds the controls once,
 * and Ask fills them, runs the window and reads them back, converting between CP1251 outside and
 * QString inside.
 */
#include "app/config/TAskCentrLib.h"

#include "app/ModalResult.h"
#include "core/Cp1251.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorventa::config {

TAskCentrLib::TAskCentrLib(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("AskCentrLib"));
  setWindowTitle(QStringLiteral("Напоминание"));

  auto* group = new QGroupBox(QStringLiteral("Имя раздела ЦБ"), this);
  group->setObjectName(QStringLiteral("GroupBox6"));
  // A starting text only; Ask replaces it before the window is shown.
  mLibrarySymbolDir = new QLineEdit(QStringLiteral("Symbols"), group);
  mLibrarySymbolDir->setObjectName(QStringLiteral("LibrarySymbolDir"));
  mLibrarySymbolDir->setMinimumWidth(220);
  mOffRemember = new QCheckBox(QStringLiteral("Не напоминать"), group);
  mOffRemember->setObjectName(QStringLiteral("OffRemember"));
  auto* inside = new QVBoxLayout(group);
  inside->addWidget(mLibrarySymbolDir);
  inside->addWidget(mOffRemember);

  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { done(kResultOk); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // Ties the window to its layout's size hint, so it cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

PartitionNameAnswer TAskCentrLib::Ask(const std::string& name) {
  mLibrarySymbolDir->setText(QString::fromStdString(Cp1251ToUtf8(name)));
  // Cleared at each call, so a tick from an earlier question does not carry over.
  mOffRemember->setChecked(false);
  mLibrarySymbolDir->setFocus();
  // The result code is ignored on purpose of the contract: Escape ends the window as well, and the
  // name and the box are returned just the same.
  exec();
  return {Utf8ToCp1251(mLibrarySymbolDir->text().toStdString()), mOffRemember->isChecked()};
}

}  // namespace lorventa::config
