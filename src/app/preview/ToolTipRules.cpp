/*
 * Installs a proxy style that sets the tooltip delay and an application-wide event filter that
 * takes over tooltips whose plain text is too wide. The filter finds the text, measures it in the
 * tooltip font and shows a wrapped version itself; other tooltips go on to Qt unchanged.
 */
#include "app/preview/ToolTipRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTextDocument>
#include <QToolTip>

namespace lorventa::preview {
namespace {

class ToolTipStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint,
                const QStyleOption* option,
                const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ToolTip_WakeUpDelay) {
      return kToolTipDelay;
    }
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// The tooltip a widget would show at a point: an item view's item first, then the widget's own.
QString ToolTipAt(QWidget& widget, QPoint point) {
  // An item view gets its tooltip events on the viewport, so the view is the parent of the widget
  // given here. indexAt expects viewport coordinates, which the event's position already has.
  if (auto* view = qobject_cast<QAbstractItemView*>(widget.parentWidget());
      view != nullptr && view->viewport() == &widget) {
    const QModelIndex index = view->indexAt(point);
    if (index.isValid()) {
      return index.data(Qt::ToolTipRole).toString();
    }
    return {};
  }
  return widget.toolTip();
}

class ToolTipWidth : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) {
      return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipAt(*widget, help->pos());
    if (text.isEmpty() || Qt::mightBeRichText(text)
        || QFontMetrics(QToolTip::font()).horizontalAdvance(text) <= kToolTipMaxWidth) {
      return false;  // Qt shows it as it is
    }
    QToolTip::showText(help->globalPos(), WrapToolTip(text, kToolTipMaxWidth), widget);
    // Consuming the event keeps Qt from showing the unwrapped text in its place.
    return true;
  }
};

}  // namespace

QString WrapToolTip(const QString& text, int maxWidth) {
  const QFontMetrics metrics(QToolTip::font());
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    QString line;
    // Runs of spaces shrink to one, while line breaks stay, those of empty paragraphs included.
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + u' ' + word;
      // The test for an empty line keeps a word wider than maxWidth from leaving a blank line
      // before it.
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > maxWidth) {
        lines << line;
        line = word;
      } else {
        line = longer;
      }
    }
    lines << line;
  }
  return lines.join(u'\n');
}

void ApplyToolTipRules(QApplication& application) {
  // Wraps a fresh instance of the current style, because setStyle deletes the style it replaces
  // and the proxy must not refer to that one.
  QApplication::setStyle(new ToolTipStyle(QStyleFactory::create(QApplication::style()->name())));
  application.installEventFilter(new ToolTipWidth(&application));
}

}  // namespace lorventa::preview
