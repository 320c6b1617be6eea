/*
 * Builds the main window and turns its menu and button clicks into workflow commands on the shared
 * document, with QtHost showing their progress and messages. Opening a library empties the panes
 * and disables the commands, reads the file, and enables the commands again after a complete read;
 * saving and the tools then work on that library. A fatal result from opening, saving or pin-name
 * agreement is shown and ends the program. The dialogs and previews are children of this window,
 * so they are attached after its construction. Becoming active reloads the settings.
 */
#include "app/TLorventa.h"

#include "app/FileDialogs.h"
#include "app/TConfirm.h"
#include "app/TExitConfirm.h"
#include "app/TMessageWindow.h"
#include "app/config/ConfigMenu.h"
#include "app/preview/PreviewWindows.h"
#include "settings/TargetSettings.h"
#include "workflow/FilterCheck.h"
#include "workflow/OpenLibrary.h"
#include "workflow/PinNameAgreementCommand.h"
#include "workflow/SaveCommand.h"
#include "workflow/SettingsLocation.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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

constexpr int kMinimumWidth = 600;
constexpr int kMinimumHeight = 400;

// The filter checks' targets, in menu order: Expedition, PADS, KiCad.
constexpr SettingsTarget kFilterTargets[3] = {SettingsTarget::Expedition, SettingsTarget::Pads,
                                              SettingsTarget::Kicad};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// encodeName and QtPath's decodeName are a matching pair, so a path with Cyrillic letters survives
// the way to std::filesystem and back. FromUtf8 is for the program's own texts, not for paths.
std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString QtPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
  return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

// A label "X" with the patterns "*.a" and "*.b" becomes "X (*.a *.b)", the form Qt's file dialogs
// take a filter in.
QString SaveFilterText(const SaveTargetDescriptor& target) {
  QStringList patterns;
  for (const std::string& pattern : target.patterns) {
    patterns << FromUtf8(pattern);
  }
  return FromUtf8(target.fileTypeLabel) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// The extension a file type gives a proposed name: that of its first pattern ("*.hkp" -> ".hkp"),
// none when the pattern names no single extension.
QString FileTypeExtension(const SaveTargetDescriptor& target) {
  if (target.patterns.empty()) {
    return {};
  }
  const QString pattern = FromUtf8(target.patterns.front());
  // "*.hkp" passes and loses its star below. "*.*" is refused for its second star, and "*."
  // because nothing follows the dot.
  if (!pattern.startsWith(QStringLiteral("*.")) || pattern.size() < 3
      || pattern.indexOf(u'*', 1) >= 0 || pattern.contains(u'?')) {
    return {};
  }
  return pattern.mid(1);
}

// The folder and name of a path, without its extension, as the exports will take them apart.
QString WithoutExtension(const QString& path) {
  const SavePath parts = SplitSavePath(FileSystemPath(path));
  const QString name = QtPath(std::filesystem::path(parts.name));
  // A bare file name has no folder; joining it would put a slash in front and point it at the
  // root.
  if (parts.folder.empty()) {
    return name;
  }
  return QtPath(parts.folder) + u'/' + name;
}

}  // namespace

QString MainWindowTitle(const QString& libraryName) {
  const QString program = QString::fromUtf8(kProgramTitle);
  // Both values go into one arg call, so a library name that happens to contain "%2" is not
  // substituted a second time.
  return libraryName.isEmpty() ? program : QStringLiteral("%1 — %2").arg(libraryName, program);
}

// The order matters: the tool bar borrows icons and menus from the menus, and the host takes
// references to the panes, status label and gauge, so these have to exist before it.
TLorventa::TLorventa(Document& document, FileDialogs& dialogs, const SaveTargets& targets)
    : mDocument(document), mDialogs(dialogs), mTargets(targets) {
  setObjectName(QStringLiteral("Lorventa"));
  setWindowTitle(MainWindowTitle(QString()));
  setMinimumSize(kMinimumWidth, kMinimumHeight);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 4, 6, 4);
  mPanes = new LibraryPanes(document, central);
  layout->addWidget(mPanes);
  setCentralWidget(central);
  connect(mPanes, &LibraryPanes::MinimumWidthChanged, this, &TLorventa::UpdateMinimumSize);

  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  mHost = std::make_unique<QtHost>(*this, *mPanes, *mStatusPanel, *mProgressBar);

  // A sensible first size on everything from 1366 x 768 up; never below the minimum.
  QSize size(1100, 700);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // With 1366 x 768 available the limits are 1229 x 652, so the window starts at 1100 x 652. On
    // a very small screen the minimum size wins in the resize below.
    size = size.boundedTo(QSize(available.width() * 9 / 10, available.height() * 85 / 100));
  }
  UpdateMinimumSize();
  resize(size.expandedTo(minimumSize()));

  // Until a library has been read completely there is nothing to save or check.
  EnableLibraryCommands(false);
}

TLorventa::~TLorventa() = default;

// The exit question is kept here because ExitClick asks it; the other two windows serve running
// commands and go to the host.
void TLorventa::AttachWindows(TConfirm* confirm,
                              TExitConfirm* exitConfirm,
                              TMessageWindow* messageWindow) {
  mExitConfirm = exitConfirm;
  mHost->AttachWindows(confirm, messageWindow);
}

void TLorventa::AttachPartitionReminder(config::TAskCentrLib* reminder) {
  mHost->AttachPartitionReminder(reminder);
}

// Pads has no connection, so moves over that pane raise no preview. Call this once: a second call
// would connect the signals again and report each move twice.
void TLorventa::AttachPreviews(preview::PreviewWindows* previews) {
  mPreviews = previews;
  connect(&mPanes->View(PaneId::Parts), &PaneView::MouseMoved, this, &TLorventa::PartsMouseMove);
  connect(&mPanes->View(PaneId::Cells), &PaneView::MouseMoved, this, &TLorventa::CellsMouseMove);
  connect(&mPanes->View(PaneId::Symbols), &PaneView::MouseMoved, this,
          &TLorventa::SymbolsMouseMove);
  connect(mPanes, &LibraryPanes::MouseMovedOutsidePanes, this, &TLorventa::GB1MouseMove);
  mPanes->View(PaneId::Cells).SetWheelFilter([this](int row, int delta, QPoint global) {
    return FormMouseWheel(row, delta, global);
  });
}

// ---- previews

void TLorventa::PartsMouseMove(int row, QPoint globalPosition) {
  if (mPreviews != nullptr && mHintsEnabled) {
    mPreviews->PartsMouseMove(row, globalPosition);
  }
}

void TLorventa::CellsMouseMove(int row, QPoint globalPosition) {
  if (mPreviews != nullptr && mHintsEnabled) {
    mPreviews->CellsMouseMove(row, globalPosition);
  }
}

void TLorventa::SymbolsMouseMove(int row, QPoint globalPosition) {
  if (mPreviews != nullptr && mHintsEnabled) {
    mPreviews->SymbolsMouseMove(row, globalPosition);
  }
}

// Unlike moves over the rows, leaving the panes is passed on even while hints are off.
void TLorventa::GB1MouseMove(QPoint) {
  if (mPreviews != nullptr) {
    mPreviews->GB1MouseMove();
  }
}

bool TLorventa::FormMouseWheel(int row, int delta, QPoint globalPosition) {
  // With no previews or with hints off this is false, and the Cells list scrolls as usual.
  return mPreviews != nullptr && mHintsEnabled
         && mPreviews->CellsMouseWheel(row, delta, globalPosition);
}

// ---- menus, tool bar, status bar

void TLorventa::BuildMenus() {
  BuildFileMenu();
  BuildServiceMenu();
  BuildConfigMenu();
  BuildHelpMenu();
}

void TLorventa::BuildFileMenu() {
  const QStyle* style = this->style();
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
  file->setObjectName(QStringLiteral("File"));
  mOpen = file->addAction(ThemeIcon("document-open", QStyle::SP_DialogOpenButton, style),
                          QStringLiteral("&Открыть..."));
  mOpen->setObjectName(QStringLiteral("Open"));
  mOpen->setShortcut(QKeySequence::Open);
  connect(mOpen, &QAction::triggered, this, &TLorventa::OpenClick);

  // One item per registered target, in registration order; its position is the save dialog's
  // file type.
  mSaveAs = file->addMenu(ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton, style),
                          QStringLiteral("&Сохранить в формате ..."));
  mSaveAs->setObjectName(QStringLiteral("SaveAs"));
  const std::span<const SaveTargetDescriptor> targets = mTargets.Entries();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const SaveTargetDescriptor& target = targets[i];
    QAction* item = mSaveAs->addAction(FromUtf8(target.menuCaption));
    item->setObjectName(QString::fromStdString(target.menuObjectName));
    item->setEnabled(target.menuItemEnabled);
    // Counted from 1, so the first target gives 1; RunSaveDialog takes the 1 off again to index
    // the entries. The lambda keeps its own copy because i changes with the loop.
    const int filterIndex = static_cast<int>(i) + 1;
    connect(item, &QAction::triggered, this, [this, filterIndex] { RunSaveDialog(filterIndex); });
  }

  file->addSeparator();
  mExit = file->addAction(ThemeIcon("application-exit", QStyle::SP_DialogCloseButton, style),
                          QStringLiteral("&Выход"));
  mExit->setObjectName(QStringLiteral("Exit"));
  connect(mExit, &QAction::triggered, this, &TLorventa::ExitClick);
}

void TLorventa::BuildServiceMenu() {
  const QStyle* style = this->style();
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
  // Names, slots and kFilterTargets are matched by position: a new order in one of them needs the
  // same in the others, and in mFilterItems, which FormActivate walks by the same index.
  const char* filterNames[3] = {"MG_Filters", "PS_Filters", "KI_Filters"};
  void (TLorventa::*filterSlots[3])() = {&TLorventa::MG_FiltersClick, &TLorventa::PS_FiltersClick,
                                         &TLorventa::KI_FiltersClick};
  for (int i = 0; i < 3; ++i) {
    mFilterItems[i] = mFilters->addAction(FromUtf8(SettingsOf(kFilterTargets[i]).label));
    mFilterItems[i]->setObjectName(QString::fromLatin1(filterNames[i]));
    connect(mFilterItems[i], &QAction::triggered, this, filterSlots[i]);
  }
}

void TLorventa::BuildConfigMenu() {
  // The menu is built in the constructor, before a settings window can be attached, so the lambda
  // looks mConfig up when it is called.
  config::AddConfigMenu(menuBar(), [this] { return mConfig; });
}

void TLorventa::BuildHelpMenu() {
  QAction* help = menuBar()->addAction(QStringLiteral("?"));
  help->setObjectName(QStringLiteral("Help"));
  connect(help, &QAction::triggered, this, &TLorventa::HelpClick);
}

// Needs mToolBar, so BuildToolBar creates the bar before the first call.
QToolButton* TLorventa::AddToolButton(const char* name,
                                      const QIcon& icon,
                                      const QString& text,
                                      const QString& hint) {
  auto* button = new QToolButton(mToolBar);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(icon);
  button->setText(text);
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  mToolBar->addWidget(button);
  return button;
}

void TLorventa::BuildToolBar() {
  mToolBar = addToolBar(QStringLiteral("Панель инструментов"));
  mToolBar->setObjectName(QStringLiteral("ToolBar1"));
  mToolBar->setMovable(false);
  mToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  QToolButton* openFile = AddToolButton("OpenFile", mOpen->icon(), QStringLiteral("Открыть"),
                                        QStringLiteral("Открыть библиотеку PCAD200x"));
  connect(openFile, &QToolButton::clicked, this, &TLorventa::OpenClick);
  mSaveFiles =
      AddToolButton("SaveFiles", ThemeIcon("document-save", QStyle::SP_DialogSaveButton, style()),
                    QStringLiteral("Сохранить"), QStringLiteral("Сохранить в формате ..."));
  // The button and the File menu share one QMenu, so its items and their enabled states are the
  // same in both places. The button's main part saves with the last used type, and its arrow opens
  // the list.
  mSaveFiles->setMenu(mSaveAs);
  mSaveFiles->setPopupMode(QToolButton::MenuButtonPopup);
  connect(mSaveFiles, &QToolButton::clicked, this, &TLorventa::SaveFilesClick);

  mToolBar->addSeparator();
  mLibValidateButton =
      AddToolButton("B_LibValidate", mLibValidate->icon(), QStringLiteral("Согласовать пины"),
                    QStringLiteral("Согласование имён пинов компонентов и УГО"));
  connect(mLibValidateButton, &QToolButton::clicked, this, &TLorventa::LibValidateClick);
  mFiltersButton = AddToolButton("B_Filters", mFilters->icon(), QStringLiteral("Фильтры"),
                                 QStringLiteral("Контроль фильтров символов"));
  mFiltersButton->setMenu(mFilters);
  // This button has no action of its own; pressing it opens the menu straight away.
  mFiltersButton->setPopupMode(QToolButton::InstantPopup);

  mToolBar->addSeparator();
  QToolButton* quit = AddToolButton("Quit", mExit->icon(), QStringLiteral("Выход"),
                                    QStringLiteral("Выход из программы"));
  connect(quit, &QToolButton::clicked, this, &TLorventa::ExitClick);
}

void TLorventa::BuildStatusBar() {
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  mStatusPanel = new QLabel(statusBar());
  statusBar()->addWidget(mStatusPanel, 1);
  mProgressBar = new QProgressBar(statusBar());
  mProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  mProgressBar->setRange(0, 100);
  mProgressBar->setValue(0);
  mProgressBar->setFixedWidth(220);
  statusBar()->addPermanentWidget(mProgressBar);
}

// ---- activation and size

void TLorventa::changeEvent(QEvent* event) {
  // Qt sends this event on losing activation too, so isActiveWindow picks out the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
  QMainWindow::changeEvent(event);
}

void TLorventa::FormActivate() {
  // A box shown while loading can activate this window again when it closes, before the load has
  // returned. The flag stops that nested call from loading a second time.
  if (mActivating) {
    return;
  }
  mActivating = true;
  // Closing an error box may also bring an activation after mActivating is cleared. The settings
  // are then loaded again, and the same error would bring up box after box; in this mode the
  // repeated text is dropped.
  mHost->SetRepeatedErrorsShownOnce(true);
  if (LoadDocumentSettings(mDocument, *mHost)) {
    // After a good load the text is forgotten, so the same error is shown again if it comes back
    // later.
    mHost->ForgetLastError();
  }
  mHost->SetRepeatedErrorsShownOnce(false);
  mActivating = false;
  if (mPreviews != nullptr) {
    mPreviews->SetTranslucent(mDocument.settings.Flag(FlagSetting::OnAlphaBlend));
  }
  // The labels come from the settings just loaded, so a renamed or hidden target shows up in the
  // menu at the next activation.
  for (int i = 0; i < 3; ++i) {
    const TargetSettings& target = SettingsOf(kFilterTargets[i]);
    mFilterItems[i]->setText(FromUtf8(target.label));
    mFilterItems[i]->setVisible(target.labelVisible);
  }
}

void TLorventa::UpdateMinimumSize() {
  const QMargins margins = centralWidget()->layout()->contentsMargins();
  // Titles needing 640 pixels give 652 with the 6 pixel margins on both sides, while 500 would
  // give 512 and the floor of 600 holds.
  const int width =
      std::max(kMinimumWidth, mPanes->MinimumWidthForTitles() + margins.left() + margins.right());
  if (width != minimumWidth()) {
    setMinimumSize(width, kMinimumHeight);
  }
}

QString TLorventa::StatusText() const {
  return mStatusPanel->text();
}

// ---- Open

void TLorventa::OpenClick() {
  const std::optional<QString> chosen =
      mDialogs.OpenLibraryFile(this, QtFilter(QString::fromUtf8(kOpenFilter)));
  // A cancelled dialog leaves the current library, panes and commands as they were, since the
  // reset starts in OpenLibraryFile.
  if (!chosen) {
    return;
  }
  OpenLibraryFile(*chosen);
}

// Commands and hints go off before the panes are cleared, so neither works on rows that are about
// to vanish. OpenLibraryFile turns them on again after a complete read, and otherwise they stay
// off.
void TLorventa::ResetForOpen(const QString& libraryName) {
  EnableLibraryCommands(false);
  mProgressBar->setValue(0);
  mStatusPanel->clear();
  SetHintsEnabled(false);
  if (mPreviews != nullptr) {
    mPreviews->Forget();
  }
  mPanes->Clear();
  mPanes->setTitle(QStringLiteral("Библиотека: %1").arg(libraryName));
  setWindowTitle(MainWindowTitle(libraryName));
  // Not the host's Repaint: the previous library is still in the document and must not refill
  // the panes.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TLorventa::OpenLibraryFile(const QString& path) {
  // The library's own folder and name become the proposal for the first save; RunSaveDialog adds
  // the extension of the chosen type.
  mSaveBase = WithoutExtension(path);
  // Just the last extension is cut off: "a.b.lia" is shown as "a.b".
  ResetForOpen(QFileInfo(path).completeBaseName());
  const auto result = OpenLibrary(mDocument, FileSystemPath(path), *mHost);
  // The rows came in while reading; make sure nothing read after the last repaint is missing.
  mHost->ShowRecordsRead();
  if (!result) {
    mHost->ShowError(result.error().message);
    EndProgram(1);
    return;
  }
  // An incomplete read is not fatal: the rows that came in stay visible, but the commands and
  // hints remain off as ResetForOpen left them.
  if (!result->complete) {
    return;
  }
  mPanes->CheckAllBoxesOfFilledPanes();
  EnableLibraryCommands(true);
  SetHintsEnabled(true);
}

void TLorventa::EnableLibraryCommands(bool on) {
  // Saving needs a registered target besides a library. Pin-name agreement is offered until the
  // library is marked as agreed, which is why AfterTool calls this again once the tool has run.
  const bool canSave = on && !mTargets.Empty();
  mSaveAs->setEnabled(canSave);
  mSaveAs->menuAction()->setEnabled(canSave);
  mSaveFiles->setEnabled(canSave);
  const bool canAgree = on && !mDocument.library.pinNamesAgreed;
  mLibValidate->setEnabled(canAgree);
  mLibValidateButton->setEnabled(canAgree);
  mFilters->menuAction()->setEnabled(on);
  mFiltersButton->setEnabled(on);
  mPanes->SetLibraryCommandsEnabled(on);
}

// A handler set in mEndProgram takes the place of leaving the event loop. QCoreApplication::exit
// merely asks the loop to stop and then returns, so callers must not go on with the failed
// command.
void TLorventa::EndProgram(int code) {
  if (mEndProgram) {
    mEndProgram(code);
  } else {
    QCoreApplication::exit(code);
  }
}

// ---- Save

void TLorventa::SaveFilesClick() {
  // The plain button proposes the file type used last, whether it was picked in the menu or in the
  // dialog.
  RunSaveDialog(mSaveFilterIndex);
}

void TLorventa::RunSaveDialog(int filterIndex) {
  // The test for targets also protects the indexing below, which needs at least one entry.
  if (!mDocument.libraryReady || mTargets.Empty()) {
    return;
  }
  if (mPreviews != nullptr) {
    mPreviews->HideAll();
  }
  mSaveFilterIndex = filterIndex;
  // This comes before the dialog, so it takes effect even when the person then cancels.
  BeginSaveCommand(mDocument);

  const std::span<const SaveTargetDescriptor> entries = mTargets.Entries();
  SaveDialogRequest request{{}, {}, 0};
  for (const SaveTargetDescriptor& entry : entries) {
    request.filters << SaveFilterText(entry);
  }
  // With three targets, 2 selects entry 1, while 0 or 4 falls outside and leaves the first entry
  // selected.
  if (filterIndex >= 1 && filterIndex <= static_cast<int>(entries.size())) {
    request.selectedFilter = filterIndex - 1;
  }
  request.fileName =
      mSaveBase + FileTypeExtension(entries[static_cast<std::size_t>(request.selectedFilter)]);
  const std::optional<SaveDialogAnswer> answer = mDialogs.SaveFile(this, request);
  if (!answer) {
    return;
  }
  int chosen = answer->selectedFilter;
  // A file type outside the list falls back to the one proposed, so the index used below stays
  // within the entries.
  if (chosen < 0 || chosen >= static_cast<int>(entries.size())) {
    chosen = request.selectedFilter;
  }
  // Type and name are remembered before the export runs, so the next dialog proposes them whatever
  // its outcome. The extension is dropped from the name because another type may be chosen then.
  mSaveFilterIndex = chosen + 1;
  mSaveBase = WithoutExtension(answer->path);

  const auto result =
      lorventa::RunSaveCommand(mDocument, *mHost, entries[static_cast<std::size_t>(chosen)],
                               SplitSavePath(FileSystemPath(answer->path)));
  if (!result) {
    mHost->ShowError(result.error().message);
    EndProgram(1);
  }
}

// ---- Exit and about

void TLorventa::ExitClick() {
  // Without an attached exit question the command does nothing.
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
  // Agreement runs once per library; the flag is tested here as well as in EnableLibraryCommands,
  // so the slot holds to this however it is called.
  if (!mDocument.libraryReady || mDocument.library.pinNamesAgreed) {
    return;
  }
  // The qualified name is needed: inside this class the plain one finds this member, not the
  // workflow function.
  AfterTool(lorventa::LibValidateClick(mDocument, *mHost));
}

// The three filter slots differ just in the target they pass, and the check reports through the
// host. They change no rows, so AfterTool is not involved.
void TLorventa::MG_FiltersClick() {
  if (mDocument.libraryReady) {
    RunFilterCheck(mDocument, FilterTarget::Expedition, *mHost);
  }
}

void TLorventa::PS_FiltersClick() {
  if (mDocument.libraryReady) {
    RunFilterCheck(mDocument, FilterTarget::Pads, *mHost);
  }
}

void TLorventa::KI_FiltersClick() {
  if (mDocument.libraryReady) {
    RunFilterCheck(mDocument, FilterTarget::Kicad, *mHost);
  }
}

void TLorventa::AfterTool(const std::expected<void, Fatal>& result) {
  if (!result) {
    mHost->ShowError(result.error().message);
    EndProgram(1);
    return;
  }
  // Pin-name agreement appends symbol copies, checked, at the end of the Symbols pane.
  mPanes->SyncRows();
  // The new rows must be in the pane before its checks are reported as changed, so this follows
  // SyncRows.
  mPanes->ChecksChanged(PaneId::Symbols);
  // Evaluated anew because the tool may have set pinNamesAgreed, which greys out its menu item and
  // button.
  EnableLibraryCommands(mDocument.libraryReady);
}

}  // namespace lorventa
