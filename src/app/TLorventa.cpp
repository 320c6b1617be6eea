#include "app/TLorventa.h"

#include "app/FileDialogs.h"
#include "app/TConfirm.h"
#include "app/TExitConfirm.h"
#include "app/TMessageWindow.h"
#include "app/config/ConfigMenu.h"
#include "app/config/TAskCentrLib.h"
#include "core/Cp1251.h"
#include "settings/TargetSettings.h"
#include "workflow/FilterCheck.h"
#include "workflow/OpenLibrary.h"
#include "workflow/PinNameAgreementCommand.h"
#include "workflow/SaveCommand.h"
#include "workflow/SelectionLinking.h"
#include "workflow/SettingsLocation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lorventa {
namespace {

// The library section of P-CAD's ASCII boards and schematics reads like a library of its own.
constexpr const char* kOpenFilter =
    "ASCII формат библиотек PCAD200x|*.lia;*.LIA|"
    "Платы и схемы PCAD200x в формате ASCII|*.pcb;*.PCB;*.sch;*.SCH";
constexpr const char* kProgramTitle = "Lorventa — транслятор библиотек PCAD200x";

// The filter checks' targets, in menu order: Expedition, PADS, KiCad.
constexpr SettingsTarget kFilterTargets[3] = {SettingsTarget::Expedition, SettingsTarget::Pads,
                                              SettingsTarget::Kicad};

// Between two records the window is let paint at most this often: often enough for the lists and
// counts to grow visibly, rarely enough that painting never dominates reading a huge library.
constexpr qint64 kRepaintIntervalMs = 40;

// Pane geometry inside the group box: title row, list, "all" box under it.
constexpr int kLabelTop = 20;
constexpr int kListTop = 40;
constexpr int kListHeightLoss = 75;
constexpr int kAllBoxRise = 30;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromLibrary(const std::string& cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
  return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

QString SaveFilterText(const SaveTargetDescriptor& target) {
  QStringList patterns;
  for (const std::string& pattern : target.patterns) {
    patterns << FromUtf8(pattern);
  }
  return FromUtf8(target.fileTypeLabel) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

}  // namespace

TLorventa::TLorventa(Document& document, FileDialogs& dialogs, const SaveTargets& targets)
    : mDocument(document), mDialogs(dialogs), mTargets(targets) {
  setObjectName(QStringLiteral("Lorventa"));
  setWindowTitle(QString::fromUtf8(kProgramTitle));
  setMinimumSize(600, 400);

  BuildPanes();
  BuildMenus();

  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  mStatusPanel = new QLabel(statusBar());
  statusBar()->addWidget(mStatusPanel, 1);
  mProgressBar = new QProgressBar(statusBar());
  mProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  mProgressBar->setRange(0, 100);
  mProgressBar->setValue(0);
  mProgressBar->setFixedWidth(220);
  statusBar()->addPermanentWidget(mProgressBar);

  // A sensible first size on everything from 1366 x 768 up; never below the minimum.
  QSize size(1100, 700);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    size = size.boundedTo(QSize(available.width() * 9 / 10, available.height() * 85 / 100));
  }
  resize(size.expandedTo(minimumSize()));

  EnableLibraryCommands(false);
  mRepaintClock.start();
}

TLorventa::~TLorventa() = default;

void TLorventa::AttachWindows(TConfirm* confirm,
                              TExitConfirm* exitConfirm,
                              TMessageWindow* messageWindow) {
  mConfirm = confirm;
  mExitConfirm = exitConfirm;
  mMessageWindow = messageWindow;
}

void TLorventa::BuildPanes() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 4, 6, 4);
  mGroupBox = new QGroupBox(QStringLiteral("Библиотека не открыта"), central);
  mGroupBox->setObjectName(QStringLiteral("GB1"));
  mGroupBox->installEventFilter(this);
  layout->addWidget(mGroupBox);
  setCentralWidget(central);

  struct PaneNames {
    const char* list;
    const char* label;
    const char* all;
    const char* format;
    const char* allText;
  };
  static constexpr PaneNames kNames[4] = {
      {"Parts",   "PartsLabel",   "AllParts",   "Компоненты (%i/%i)", "Все компоненты"},
      {"Cells",   "CellsLabel",   "AllCells",   "Корпуса (%i/%i)",       "Все корпуса"      },
      {"Pads",    "PadsLabel",    "AllPads",    "КП (%i/%i)",                 "Все КП"                },
      {"Symbols", "SymbolsLabel", "AllSymbols", "УГО (%i/%i)",               "Все УГО"              },
  };
  for (int i = 0; i < 4; ++i) {
    Pane& pane = mPanes[i];
    const PaneId id = static_cast<PaneId>(i);
    pane.titleFormat = kNames[i].format;

    pane.label = new QLabel(QString::asprintf(pane.titleFormat, 0, 0), mGroupBox);
    pane.label->setObjectName(QString::fromLatin1(kNames[i].label));
    pane.label->installEventFilter(this);

    pane.list = new QListWidget(mGroupBox);
    pane.list->setObjectName(QString::fromLatin1(kNames[i].list));
    pane.list->setUniformItemSizes(true);
    pane.list->setSelectionMode(QAbstractItemView::SingleSelection);
    pane.list->viewport()->installEventFilter(this);
    connect(pane.list, &QListWidget::itemChanged, this,
            [this, id](QListWidgetItem* item) { RowToggled(id, PaneOf(id).list->row(item)); });

    pane.all = new QCheckBox(QString::fromUtf8(kNames[i].allText), mGroupBox);
    pane.all->setObjectName(QString::fromLatin1(kNames[i].all));
    pane.all->setTristate(true);
    connect(pane.all, &QCheckBox::stateChanged, this, [this, id] {
      switch (id) {
        case PaneId::Parts:
          AllPartsClick();
          break;
        case PaneId::Cells:
          AllCellsClick();
          break;
        case PaneId::Pads:
          AllPadsClick();
          break;
        case PaneId::Symbols:
          AllSymbolsClick();
          break;
      }
    });
  }
  PaneOf(PaneId::Parts)
      .label->setToolTip(
          QStringLiteral("Двойной щелчок: отмечать вместе с компонентами их корпуса, УГО и КП"));
  PaneOf(PaneId::Cells)
      .label->setToolTip(QStringLiteral("Двойной щелчок: отмечать вместе с корпусами их КП"));
}

void TLorventa::BuildMenus() {
  const QStyle* style = this->style();

  QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
  file->setObjectName(QStringLiteral("File"));
  QAction* open = file->addAction(ThemeIcon("document-open", QStyle::SP_DialogOpenButton, style),
                                  QStringLiteral("&Открыть..."));
  open->setObjectName(QStringLiteral("Open"));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &TLorventa::OpenClick);

  mSaveAs = file->addMenu(ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton, style),
                          QStringLiteral("&Сохранить в формате ..."));
  mSaveAs->setObjectName(QStringLiteral("SaveAs"));
  const std::span<const SaveTargetDescriptor> targets = mTargets.Entries();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const SaveTargetDescriptor& target = targets[i];
    QAction* item = mSaveAs->addAction(FromUtf8(target.menuCaption));
    item->setObjectName(QString::fromStdString(target.menuObjectName));
    item->setEnabled(target.menuItemEnabled);
    const int filterIndex = static_cast<int>(i) + 1;
    connect(item, &QAction::triggered, this, [this, filterIndex] { RunSaveDialog(filterIndex); });
  }
  file->addSeparator();
  QAction* exit = file->addAction(
      ThemeIcon("application-exit", QStyle::SP_DialogCloseButton, style), QStringLiteral("&Выход"));
  exit->setObjectName(QStringLiteral("Exit"));
  connect(exit, &QAction::triggered, this, &TLorventa::ExitClick);

  QMenu* service = menuBar()->addMenu(QStringLiteral("&Сервис"));
  service->setObjectName(QStringLiteral("Service"));
  mLibValidate =
      service->addAction(ThemeIcon("tools-check-spelling", QStyle::SP_BrowserReload, style),
                         QStringLiteral("Согласование имён пинов"));
  mLibValidate->setObjectName(QStringLiteral("LibValidate"));
  connect(mLibValidate, &QAction::triggered, this, &TLorventa::LibValidateClick);
  mFilters = service->addMenu(ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView, style),
                              QStringLiteral("Контроль фильтров символов"));
  mFilters->setObjectName(QStringLiteral("Filters"));
  const char* filterNames[3] = {"MG_Filters", "PS_Filters", "KI_Filters"};
  void (TLorventa::*filterSlots[3])() = {&TLorventa::MG_FiltersClick, &TLorventa::PS_FiltersClick,
                                         &TLorventa::KI_FiltersClick};
  for (int i = 0; i < 3; ++i) {
    mFilterItems[i] = mFilters->addAction(FromUtf8(SettingsOf(kFilterTargets[i]).label));
    mFilterItems[i]->setObjectName(QString::fromLatin1(filterNames[i]));
    connect(mFilterItems[i], &QAction::triggered, this, filterSlots[i]);
  }

  config::AddConfigMenu(menuBar(), [this] { return mConfig; });

  QAction* help = menuBar()->addAction(QStringLiteral("?"));
  help->setObjectName(QStringLiteral("Help"));
  connect(help, &QAction::triggered, this, &TLorventa::HelpClick);

  QToolBar* tools = addToolBar(QStringLiteral("Панель инструментов"));
  tools->setObjectName(QStringLiteral("ToolBar1"));
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const auto addButton = [&](const char* name, const QIcon& icon, const QString& text,
                             const QString& hint) {
    auto* button = new QToolButton(tools);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    tools->addWidget(button);
    return button;
  };
  QToolButton* openFile = addButton("OpenFile", open->icon(), QStringLiteral("Открыть"),
                                    QStringLiteral("Открыть библиотеку PCAD200x"));
  connect(openFile, &QToolButton::clicked, this, &TLorventa::OpenClick);
  mSaveFiles =
      addButton("SaveFiles", ThemeIcon("document-save", QStyle::SP_DialogSaveButton, style),
                QStringLiteral("Сохранить"), QStringLiteral("Сохранить в формате ..."));
  mSaveFiles->setMenu(mSaveAs);
  mSaveFiles->setPopupMode(QToolButton::MenuButtonPopup);
  connect(mSaveFiles, &QToolButton::clicked, this, &TLorventa::SaveFilesClick);
  tools->addSeparator();
  mLibValidateButton =
      addButton("B_LibValidate", mLibValidate->icon(), QStringLiteral("Согласовать пины"),
                QStringLiteral("Согласование имён пинов компонентов и УГО"));
  connect(mLibValidateButton, &QToolButton::clicked, this, &TLorventa::LibValidateClick);
  mFiltersButton = addButton("B_Filters", mFilters->icon(), QStringLiteral("Фильтры"),
                             QStringLiteral("Контроль фильтров символов"));
  mFiltersButton->setMenu(mFilters);
  mFiltersButton->setPopupMode(QToolButton::InstantPopup);
  tools->addSeparator();
  QToolButton* quit = addButton("Quit", exit->icon(), QStringLiteral("Выход"),
                                QStringLiteral("Выход из программы"));
  connect(quit, &QToolButton::clicked, this, &TLorventa::ExitClick);
}

std::vector<bool>& TLorventa::ChecksOf(PaneId id) {
  switch (id) {
    case PaneId::Parts:
      return mDocument.selection.parts;
    case PaneId::Cells:
      return mDocument.selection.cells;
    case PaneId::Pads:
      return mDocument.selection.padStyles;
    case PaneId::Symbols:
      break;
  }
  return mDocument.selection.symbols;
}

// ---- activation and layout

void TLorventa::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
  QMainWindow::changeEvent(event);
}

bool TLorventa::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mGroupBox && event->type() == QEvent::Resize) {
    FormResize();
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == PaneOf(PaneId::Parts).label) {
      PartsLabelDblClick();
      return true;
    }
    if (watched == PaneOf(PaneId::Cells).label) {
      CellsLabelDblClick();
      return true;
    }
    for (int i = 0; i < 4; ++i) {
      if (watched == mPanes[i].list->viewport()) {
        switch (static_cast<PaneId>(i)) {
          case PaneId::Parts:
            PartsDblClick();
            break;
          case PaneId::Cells:
            CellsDblClick();
            break;
          case PaneId::Pads:
            PadsDblClick();
            break;
          case PaneId::Symbols:
            SymbolsDblClick();
            break;
        }
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TLorventa::FormActivate() {
  if (mActivating) {
    return;
  }
  mActivating = true;
  if (LoadDocumentSettings(mDocument, *this)) {
    mActivationError.clear();
  }
  mActivating = false;
  for (int i = 0; i < 3; ++i) {
    const TargetSettings& target = SettingsOf(kFilterTargets[i]);
    mFilterItems[i]->setText(FromUtf8(target.label));
    mFilterItems[i]->setVisible(target.labelVisible);
  }
}

void TLorventa::FormResize() {
  const int width = mGroupBox->width();
  const int height = mGroupBox->height();
  const int quarter = width / 4;
  for (int i = 0; i < 4; ++i) {
    Pane& pane = mPanes[i];
    const int left = i * quarter + 8;
    const int listHeight = std::max(0, height - kListHeightLoss);
    pane.list->setGeometry(left, kListTop, std::max(0, quarter - 16), listHeight);
    pane.label->setGeometry(left, kLabelTop, std::max(0, quarter - 16), kListTop - kLabelTop);
    pane.all->setGeometry(left + 3, height - kAllBoxRise, std::max(0, quarter - 19),
                          pane.all->sizeHint().height());
  }
}

// ---- Host

QString TLorventa::StatusText() const {
  return mStatusPanel->text();
}

void TLorventa::SetStatusText(std::string_view text) {
  mStatusPanel->setText(FromUtf8(text));
}

void TLorventa::Repaint() {
  GrowPanes(mDocument.library);
  if (mRepaintClock.elapsed() < kRepaintIntervalMs) {
    return;
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  mRepaintClock.restart();
}

void TLorventa::SetProgressMax(int maximum) {
  // A range of 0..0 would turn the bar into a busy indicator.
  mProgressBar->setRange(0, std::max(maximum, 1));
}

void TLorventa::SetProgressPosition(int position) {
  mProgressBar->setValue(position);
}

void TLorventa::StepProgress() {
  mProgressBar->setValue(std::min(mProgressBar->value() + 1, mProgressBar->maximum()));
}

OverwriteAnswer TLorventa::ConfirmOverwrite(const std::filesystem::path&,
                                            std::string_view question) {
  const QString message = FromUtf8(question);
  if (mConfirm == nullptr) {
    return OverwriteAnswer::No;
  }
  return mConfirm->Ask(message);
}

void TLorventa::ShowResult(std::string_view text) {
  if (mMessageWindow != nullptr) {
    mMessageWindow->ShowMessage(FromUtf8(text));
  }
}

void TLorventa::ShowError(std::string_view text) {
  if (mActivating) {
    if (FromUtf8(text) == mActivationError) {
      return;
    }
    mActivationError = FromUtf8(text);
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), FromUtf8(text), QMessageBox::Ok,
                  this);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
}

std::optional<PartitionNameAnswer> TLorventa::AskPartitionName(const std::string& name) {
  if (mAskCentrLib == nullptr) {
    return std::nullopt;
  }
  return mAskCentrLib->Ask(name);
}

void TLorventa::ShowMessage(std::string_view text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Сообщение"), FromUtf8(text),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.exec();
}

void TLorventa::RecordRead(const Library& library, bool padStylesSorted) {
  if (padStylesSorted) {
    PaneOf(PaneId::Pads).list->clear();
  }
  GrowPanes(library);
  for (Pane& pane : mPanes) {
    const int rows = pane.list->count();
    if (rows != pane.titleRows) {
      pane.titleRows = rows;
      pane.label->setText(QString::asprintf(pane.titleFormat, rows, rows));
    }
  }
  Repaint();
}

void TLorventa::GrowPanes(const Library& library) {
  mFilling = true;
  const auto grow = [this](PaneId id, const auto& records) {
    QListWidget* list = PaneOf(id).list;
    for (auto i = static_cast<std::size_t>(list->count()); i < records.size(); ++i) {
      auto* item = new QListWidgetItem(FromLibrary(records[i].name));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
      list->addItem(item);
    }
  };
  grow(PaneId::Parts, library.parts);
  grow(PaneId::Cells, library.cells);
  grow(PaneId::Pads, library.padStyles);
  grow(PaneId::Symbols, library.symbols);
  mFilling = false;
}

// ---- Open

void TLorventa::OpenClick() {
  const std::optional<QString> chosen =
      mDialogs.OpenLibraryFile(this, QtFilter(QString::fromUtf8(kOpenFilter)));
  if (!chosen) {
    return;
  }
  OpenLibraryFile(*chosen);
}

void TLorventa::ResetForOpen(const QString& libraryName) {
  EnableLibraryCommands(false);
  mProgressBar->setValue(0);
  mStatusPanel->clear();
  SetHintsEnabled(false);
  mFilling = true;
  for (int i = 0; i < 4; ++i) {
    Pane& pane = mPanes[i];
    const PaneId id = static_cast<PaneId>(i);
    pane.list->clear();
    pane.all->setEnabled(false);
    SetAllState(id, Qt::Unchecked);
    SetLinking(id, false);
    pane.label->setEnabled(false);
    pane.label->setText(QString::asprintf(pane.titleFormat, 0, 0));
    pane.titleRows = 0;
  }
  mFilling = false;
  mGroupBox->setTitle(QStringLiteral("Библиотека: %1").arg(libraryName));
  setWindowTitle(QStringLiteral("%1 — %2").arg(libraryName, QString::fromUtf8(kProgramTitle)));
  // Not Repaint: the previous library is still in the document and must not refill the panes.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  mRepaintClock.restart();
}

void TLorventa::OpenLibraryFile(const QString& path) {
  mSaveFileName = path;
  ResetForOpen(QFileInfo(path).completeBaseName());
  const auto result = OpenLibrary(mDocument, FileSystemPath(path), *this);
  if (!result) {
    ShowError(result.error().message);
    EndProgram(1);
    return;
  }
  // The rows came in while reading; make sure nothing read after the last report is missing.
  GrowPanes(mDocument.library);
  if (!result->complete) {
    return;
  }
  for (int i = 0; i < 4; ++i) {
    Pane& pane = mPanes[i];
    const PaneId id = static_cast<PaneId>(i);
    pane.all->setEnabled(true);
    if (pane.list->count() > 0) {
      SetAllState(id, Qt::Checked);
    }
    pane.label->setEnabled(true);
  }
  EnableLibraryCommands(true);
  SetHintsEnabled(true);
}

void TLorventa::EnableLibraryCommands(bool on) {
  const bool canSave = on && !mTargets.Empty();
  mSaveAs->setEnabled(canSave);
  mSaveAs->menuAction()->setEnabled(canSave);
  mSaveFiles->setEnabled(canSave);
  const bool canAgree = on && !mDocument.library.pinNamesAgreed;
  mLibValidate->setEnabled(canAgree);
  mLibValidateButton->setEnabled(canAgree);
  mFilters->menuAction()->setEnabled(on);
  mFiltersButton->setEnabled(on);
}

void TLorventa::EndProgram(int code) {
  if (mEndProgram) {
    mEndProgram(code);
  } else {
    QCoreApplication::exit(code);
  }
}

// ---- Save

void TLorventa::SaveFilesClick() {
  RunSaveDialog(mSaveFilterIndex);
}
void TLorventa::RunSaveDialog(int filterIndex) {
  if (!mDocument.libraryReady || mTargets.Empty()) {
    return;
  }
  mSaveFilterIndex = filterIndex;
  BeginSaveCommand(mDocument);

  const std::span<const SaveTargetDescriptor> entries = mTargets.Entries();
  SaveDialogRequest request{mSaveFileName, {}, 0};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    request.filters << SaveFilterText(entries[i]);
  }
  if (filterIndex >= 1 && filterIndex <= static_cast<int>(entries.size())) {
    request.selectedFilter = filterIndex - 1;
  }
  const std::optional<SaveDialogAnswer> answer = mDialogs.SaveFile(this, request);
  if (!answer) {
    return;
  }
  int chosen = answer->selectedFilter;
  if (chosen < 0 || chosen >= static_cast<int>(entries.size())) {
    chosen = request.selectedFilter;
  }
  mSaveFilterIndex = chosen + 1;
  mSaveFileName = answer->path;

  const auto result =
      lorventa::RunSaveCommand(mDocument, *this, entries[static_cast<std::size_t>(chosen)],
                               SplitSavePath(FileSystemPath(answer->path)));
  if (!result) {
    ShowError(result.error().message);
    EndProgram(1);
  }
}

// ---- Exit and about

void TLorventa::ExitClick() {
  if (mExitConfirm != nullptr && mExitConfirm->Ask()) {
    EndProgram(0);
  }
}

void TLorventa::HelpClick() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("О программе"),
                  QStringLiteral("Lorventa: транслятор библиотек PCAD200x в KiCAD."),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("AboutBox"));
  box.exec();
}

// ---- Tools

void TLorventa::LibValidateClick() {
  if (!mDocument.libraryReady || mDocument.library.pinNamesAgreed) {
    return;
  }
  AfterTool(lorventa::LibValidateClick(mDocument, *this));
}

void TLorventa::MG_FiltersClick() {
  if (mDocument.libraryReady) {
    RunFilterCheck(mDocument, FilterTarget::Expedition, *this);
  }
}

void TLorventa::PS_FiltersClick() {
  if (mDocument.libraryReady) {
    RunFilterCheck(mDocument, FilterTarget::Pads, *this);
  }
}

void TLorventa::KI_FiltersClick() {
  if (mDocument.libraryReady) {
    RunFilterCheck(mDocument, FilterTarget::Kicad, *this);
  }
}

void TLorventa::AfterTool(const std::expected<void, Fatal>& result) {
  if (!result) {
    ShowError(result.error().message);
    EndProgram(1);
    return;
  }
  // Pin-name agreement appends symbol copies, checked, at the end of the Symbols pane.
  GrowPanes(mDocument.library);
  SetRowChecks(PaneId::Symbols, mDocument.selection.symbols);
  RefreshCount(PaneId::Symbols);
  EnableLibraryCommands(mDocument.libraryReady);
}

// ---- panes

void TLorventa::RowToggled(PaneId id, int row) {
  if (mFilling || row < 0) {
    return;
  }
  std::vector<bool>& checks = ChecksOf(id);
  if (static_cast<std::size_t>(row) >= checks.size()) {
    return;
  }
  checks[static_cast<std::size_t>(row)] = PaneOf(id).list->item(row)->checkState() == Qt::Checked;
  switch (id) {
    case PaneId::Parts:
      PartsClickCheck();
      break;
    case PaneId::Cells:
      CellsClickCheck();
      break;
    case PaneId::Pads:
      PadsClickCheck();
      break;
    case PaneId::Symbols:
      SymbolsClickCheck();
      break;
  }
}

void TLorventa::PartsClickCheck() {
  RefreshCount(PaneId::Parts);
  LinkAfterChange(PaneId::Parts);
}
void TLorventa::CellsClickCheck() {
  RefreshCount(PaneId::Cells);
  LinkAfterChange(PaneId::Cells);
}
void TLorventa::PadsClickCheck() {
  RefreshCount(PaneId::Pads);
}
void TLorventa::SymbolsClickCheck() {
  RefreshCount(PaneId::Symbols);
}

void TLorventa::AllPartsClick() {
  AllClick(PaneId::Parts);
}
void TLorventa::AllCellsClick() {
  AllClick(PaneId::Cells);
}
void TLorventa::AllPadsClick() {
  AllClick(PaneId::Pads);
}
void TLorventa::AllSymbolsClick() {
  AllClick(PaneId::Symbols);
}

void TLorventa::PartsDblClick() {
  InvertAll(PaneId::Parts);
}
void TLorventa::CellsDblClick() {
  InvertAll(PaneId::Cells);
}
void TLorventa::PadsDblClick() {
  InvertAll(PaneId::Pads);
}
void TLorventa::SymbolsDblClick() {
  InvertAll(PaneId::Symbols);
}

void TLorventa::SetRowChecks(PaneId id, const std::vector<bool>& checks) {
  QListWidget* list = PaneOf(id).list;
  mFilling = true;
  const int rows = std::min(list->count(), static_cast<int>(checks.size()));
  for (int row = 0; row < rows; ++row) {
    const Qt::CheckState state =
        checks[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked;
    QListWidgetItem* item = list->item(row);
    if (item->checkState() != state) {
      item->setCheckState(state);
    }
  }
  mFilling = false;
}

void TLorventa::RefreshCount(PaneId id) {
  Pane& pane = PaneOf(id);
  const std::vector<bool>& checks = ChecksOf(id);
  const int checked = static_cast<int>(std::count(checks.begin(), checks.end(), true));
  const int total = static_cast<int>(checks.size());
  pane.label->setText(QString::asprintf(pane.titleFormat, checked, total));
  Qt::CheckState wanted = Qt::PartiallyChecked;
  if (checked == 0) {
    wanted = Qt::Unchecked;
  } else if (checked == total) {
    wanted = Qt::Checked;
  }
  SetAllState(id, wanted);
}

void TLorventa::SetAllState(PaneId id, Qt::CheckState state) {
  Pane& pane = PaneOf(id);
  if (pane.all->checkState() != state) {
    pane.allMark = false;
    pane.all->setCheckState(state);
  }
}

void TLorventa::AllClick(PaneId id) {
  Pane& pane = PaneOf(id);
  if (!pane.allMark) {
    pane.allMark = true;
    return;
  }
  std::vector<bool>& checks = ChecksOf(id);
  std::fill(checks.begin(), checks.end(), pane.all->checkState() != Qt::Unchecked);
  SetRowChecks(id, checks);
  RefreshCount(id);
  LinkAfterChange(id);
}

void TLorventa::InvertAll(PaneId id) {
  std::vector<bool>& checks = ChecksOf(id);
  checks.flip();
  SetRowChecks(id, checks);
  RefreshCount(id);
  LinkAfterChange(id);
}

void TLorventa::LinkAfterChange(PaneId id) {
  if (id == PaneId::Parts && PaneOf(PaneId::Parts).linking) {
    PropagateFromParts();
  } else if (id == PaneId::Cells && PaneOf(PaneId::Cells).linking) {
    PropagateFromCells();
  }
}

void TLorventa::PropagateFromParts() {
  lorventa::PropagateFromParts(mDocument.library, mDocument.selection);
  SetRowChecks(PaneId::Cells, mDocument.selection.cells);
  SetRowChecks(PaneId::Symbols, mDocument.selection.symbols);
  RefreshCount(PaneId::Cells);
  RefreshCount(PaneId::Symbols);
  SetRowChecks(PaneId::Pads, mDocument.selection.padStyles);
  RefreshCount(PaneId::Pads);
}

void TLorventa::PropagateFromCells() {
  lorventa::PropagateFromCells(mDocument.library, mDocument.selection);
  SetRowChecks(PaneId::Pads, mDocument.selection.padStyles);
  RefreshCount(PaneId::Pads);
}

void TLorventa::SetLinking(PaneId id, bool on) {
  Pane& pane = PaneOf(id);
  pane.linking = on;
  QFont font = pane.label->font();
  font.setUnderline(on);
  pane.label->setFont(font);
  QPalette palette = pane.list->palette();
  const QPalette standard = QApplication::palette(pane.list);
  palette.setColor(QPalette::Base,
                   on ? standard.color(QPalette::ToolTipBase) : standard.color(QPalette::Base));
  pane.list->setPalette(palette);
}

void TLorventa::PartsLabelDblClick() {
  if (!PaneOf(PaneId::Parts).label->isEnabled()) {
    return;
  }
  SetLinking(PaneId::Cells, false);
  if (PaneOf(PaneId::Parts).linking) {
    SetLinking(PaneId::Parts, false);
    return;
  }
  SetLinking(PaneId::Parts, true);
  PropagateFromParts();
}

void TLorventa::CellsLabelDblClick() {
  if (!PaneOf(PaneId::Cells).label->isEnabled()) {
    return;
  }
  SetLinking(PaneId::Parts, false);
  if (PaneOf(PaneId::Cells).linking) {
    SetLinking(PaneId::Cells, false);
    return;
  }
  SetLinking(PaneId::Cells, true);
  PropagateFromCells();
}

}  // namespace lorventa
