#pragma once
// The part preview: the part's name over the symbols that draw it and the cell graphics it can
// be placed with, as the part summaries word them, each list beside a small icon. Redrawn on
// every mouse move over the Parts pane.

#include "app/preview/HintWindow.h"
#include "workflow/Document.h"

class QLabel;

namespace lorventa::preview {

class TW_HintParts : public HintWindow {
  Q_OBJECT

 public:
  TW_HintParts(Document& document, QWidget* owner);

  // The part of row under the mouse; over the pane's empty part (-1) nothing changes.
  void ShowPart(int row, QPoint globalMouse);

  int Renders() const { return mRenders; }

 private:
  Document& mDocument;
  QLabel* mPartName;
  QLabel* mImageSymbol;
  QLabel* mSymbolName;
  QLabel* mImageCell;
  QLabel* mCellName;
  int mRenders = 0;
};

// The entries up to the first empty one, joined with "; " (CP1251 in, UTF-8 out), at most 1023
// characters.
QString JoinedEntries(const std::vector<std::string>& entries);

}  // namespace lorventa::preview
