/*
 * Fills and lays out the part preview by hand: the name across the top, then the symbol list and
 * the cell list, each with an icon in front. ShowPart takes colours, font and width from the
 * settings on each call, sets the texts, asks the labels for their heights and stacks them, then
 * sizes the window and places it beside the mouse. Part texts and the font name are turned from
 * CP1251 into UTF-8 before Qt gets them.
 */
#include "app/preview/TW_HintParts.h"

#include "core/Cp1251.h"
#include "platform/qt/QtCanvas.h"
#include "preview/ViewSettings.h"
#include "settings/ValueText.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace lorventa::preview {
namespace {

constexpr int kIconSize = 20;
constexpr int kTextColumn = 24;
constexpr int kBorder = 1;
constexpr qsizetype kMaxListCharacters = 1023;

QLabel* NamedLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Mouse events pass through to the window, which would otherwise miss those over its labels.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// A gate with two inputs and an output.
QPixmap SymbolIcon() {
  QPixmap icon(kIconSize, kIconSize);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setPen(QPen(QColor(0, 0, 160), 1));
  painter.drawRect(5, 3, 10, 14);
  painter.drawLine(1, 7, 5, 7);
  painter.drawLine(1, 13, 5, 13);
  painter.drawLine(15, 10, 19, 10);
  return icon;
}

// A package with pins on both sides.
QPixmap CellIcon() {
  QPixmap icon(kIconSize, kIconSize);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setPen(QPen(QColor(96, 96, 96), 1));
  painter.setBrush(QColor(64, 64, 64));
  painter.drawRect(6, 2, 8, 16);
  painter.setPen(QPen(QColor(200, 0, 0), 2));
  for (const int y : {4, 8, 12, 16}) {
    painter.drawLine(2, y, 5, y);
    painter.drawLine(15, y, 18, y);
  }
  return icon;
}

void SetTextColour(QLabel& label, ColourValue colour) {
  QPalette colours = label.palette();
  colours.setColor(QPalette::WindowText, qt::ColourOf(colour));
  label.setPalette(colours);
}

}  // namespace

// An empty entry ends the list even when others follow: "A", "B", "", "C" give "A; B". The cut
// comes after the conversion, so it counts QString's UTF-16 units and not bytes.
QString JoinedEntries(const std::vector<std::string>& entries) {
  std::string joined;
  for (const std::string& entry : entries) {
    if (entry.empty()) {
      break;
    }
    if (!joined.empty()) {
      joined += "; ";
    }
    joined += entry;
  }
  return QString::fromStdString(Cp1251ToUtf8(joined)).left(kMaxListCharacters);
}

TW_HintParts::TW_HintParts(Document& document, QWidget* owner)
    : HintWindow("W_HintParts", owner),
      mDocument(document),
      mPartName(NamedLabel(this, "PartName")),
      mImageSymbol(NamedLabel(this, "ImageSymbol")),
      mSymbolName(NamedLabel(this, "SymbolName")),
      mImageCell(NamedLabel(this, "ImageCell")),
      mCellName(NamedLabel(this, "CellName")) {
  mPartName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  mSymbolName->setWordWrap(true);
  mCellName->setWordWrap(true);
  mImageSymbol->setPixmap(SymbolIcon());
  mImageCell->setPixmap(CellIcon());
  setMinimumWidth(200);
}

void TW_HintParts::ShowPart(int row, QPoint globalMouse) {
  const Settings& settings = mDocument.settings;
  SetTranslucent(settings.Flag(FlagSetting::OnAlphaBlend));
  const auto width = ParseIntegerText(settings.IntegerText(IntegerSetting::PartHintWidth));
  // Text that yields no number counts as 150, and the result is held to 150..400: 90 gives 150 and
  // 900 gives 400.
  const int minimumWidth = std::clamp(width.value_or(150), 150, 400);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, qt::ColourOf(settings.Colour(ColourSetting::Background)));
  setPalette(colours);
  SetTextColour(*mPartName, settings.Colour(ColourSetting::ColorPartName));
  SetTextColour(*mCellName, settings.Colour(ColourSetting::ColorCellName));
  SetTextColour(*mSymbolName, settings.Colour(ColourSetting::ColorSymbolName));
  QFont font(QString::fromStdString(Cp1251ToUtf8(settings.Text(TextSetting::FontName))));
  font.setPixelSize(CaptionMetricsOf(settings, PixelsPerInchAt(globalMouse)).pixelSize);
  font.setBold(true);
  mSymbolName->setFont(font);
  mCellName->setFont(font);
  // Set after the two lists have taken their copies of the font, so that just the part's name is
  // underlined.
  font.setUnderline(true);
  mPartName->setFont(font);

  const Library& library = mDocument.library;
  // Colours and fonts are already renewed at this point, but texts and size stay as they were, and
  // a hidden window is not shown.
  if (row < 0 || static_cast<std::size_t>(row) >= library.parts.size()) {
    return;
  }
  mPartName->setText(
      QString::fromStdString(Cp1251ToUtf8(library.parts[static_cast<std::size_t>(row)].name)));
  // Summaries belong to parts by index and may be fewer than the parts; a part without one shows
  // its name over empty lists.
  if (static_cast<std::size_t>(row) < library.partSummaries.size()) {
    const PartSummary& summary = library.partSummaries[static_cast<std::size_t>(row)];
    mSymbolName->setText(JoinedEntries(summary.symbolEntries));
    mCellName->setText(JoinedEntries(summary.graphicEntries));
  } else {
    mSymbolName->clear();
    mCellName->clear();
  }

  const QSize name = mPartName->sizeHint();
  // A long name widens the window, while the lists wrap. A name 300 wide with a minimum of 150
  // gives 302, and the lists get 302 - 24 - 1 = 277.
  const int w = std::max(minimumWidth, name.width() + 2 * kBorder);
  const int textWidth = w - kTextColumn - kBorder;
  mPartName->setGeometry(kBorder, kBorder, w - 2 * kBorder, name.height());
  int top = kBorder + name.height();
  // The height of wrapped text depends on its width, so the width has to be settled first.
  const int symbolHeight = mSymbolName->heightForWidth(textWidth);
  mImageSymbol->setGeometry(kBorder, top, kIconSize, kIconSize);
  mSymbolName->setGeometry(kTextColumn, top, textWidth, symbolHeight);
  // A short or empty list still takes the icon's 20 pixels, which keeps the two icons from
  // overlapping.
  top += std::max(symbolHeight, kIconSize);
  const int cellHeight = mCellName->heightForWidth(textWidth);
  mImageCell->setGeometry(kBorder, top, kIconSize, kIconSize);
  mCellName->setGeometry(kTextColumn, top, textWidth, cellHeight);
  top += std::max(cellHeight, kIconSize);
  // The size has to be final before PlaceBeside, since the side of the mouse depends on whether
  // the window fits there.
  setFixedSize(w, top + kBorder);
  ++mRenders;

  PlaceBeside(globalMouse);
  show();
  raise();
}

}  // namespace lorventa::preview
