#pragma once
// Every tooltip of the program comes back 300 ms after the mouse rests and is at most 400 pixels
// wide: a longer plain text is broken into lines between words. Installed once on the
// application.

#include <QObject>

class QApplication;

namespace lorventa::preview {

constexpr int kToolTipDelay = 300;     // milliseconds
constexpr int kToolTipMaxWidth = 400;  // pixels

void ApplyToolTipRules(QApplication& application);

// text broken between words into lines of at most maxWidth pixels in the tooltip font; a word
// wider than that stays whole on its own line.
QString WrapToolTip(const QString& text, int maxWidth);

}  // namespace lorventa::preview
