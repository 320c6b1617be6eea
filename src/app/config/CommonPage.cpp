/*
 * Assembles the settings page for the preview windows and screenshots from group boxes laid out in
 * four equal columns. Each group function creates a titled box, fills it row by row through a
 * FormGrid and hands the box back for BuildCommonPage to place. No values are loaded or stored
 * here: a control is tied to its setting purely by the name string passed in, so a changed string
 * breaks that tie without a compile error. The order of the calls is the order of the rows on
 * screen.
 */
#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <string>

namespace lorventa::config {
namespace {

// Lines, window size and scale of the cell and the symbol previews: kind + "LineWidth", and so on.
void SizeRows(FormGrid& form, const std::string& kind) {
  // Returns a temporary string; the c_str() pointers taken below stay valid until the end of their
  // statement, long enough because the form copies the name into a QString.
  const auto name = [&kind](const char* what) { return kind + what; };
  form.Integer(form.Caption("Мин. толщина линий"), name("LineWidth").c_str(), "пикс.");
  form.Flag(name("LineWidthFix").c_str(), "Все линии этой толщины");
  form.Integer(form.Caption("Ширина окна"), name("HintWidth").c_str(), "пикс.");
  form.Integer(form.Caption("Высота окна"), name("HintHeight").c_str(), "пикс.");
  form.Flag(name("HintWidthFix").c_str(), "Фиксированный размер окна");
  // Created and named like the others, so it can be found by name, but disabled so that the person
  // can't change it.
  form.Flag(name("HintProporc").c_str(), "Пропорциональный размер")->setEnabled(false);
  form.Flag(name("HintMultFix").c_str(), "Фиксированный масштаб");
  form.Integer(form.Caption("Масштаб"), name("HintMult").c_str(), "px/мм");
}

QWidget* ViewGroup(QWidget* page) {
  CaptionGroupBox* box = Group(page, "GB_View", "Все окна просмотра");
  // The form is only a local helper. The grid and the controls belong to the box, so they outlive
  // this function.
  FormGrid form(box);
  form.Integer(form.Caption("Поля вокруг рисунка"), "HintBorderWidth", "пикс.");
  form.Flag("OnAlphaBlend", "Полупрозрачность");
  form.Colour(form.Caption("Фон окна"), "Background");
  form.Colour(form.Caption("Фон под графикой"), "BackgroundGraph");
  // The check box takes the caption's place in the row, so one row holds two settings: whether the
  // grid is shown and its colour.
  form.Colour(form.Check("ShowGrid", "Сетка"), "ColorGrid");
  form.Colour(form.Check("ShowGrid0", "Оси координат"), "ColorGrid0");
  // Starts with no items; the names offered have to be added from outside this function.
  form.Combo(form.Caption("Шрифт"), "FontName", {});
  QStringList sizes;
  // Offers 8 to 16, both included, which makes nine entries; another size can still be typed.
  for (int size = 8; size <= 16; ++size) {
    sizes << QString::number(size);
  }
  form.Combo(form.Caption("Размер шрифта"), "FontSize", sizes);
  form.Stretch();
  return box;
}

QWidget* PartsGroup(QWidget* page) {
  CaptionGroupBox* box = Group(page, "GB_Parts", "Окно компонентов");
  FormGrid form(box);
  form.Colour(form.Caption("Имя компонента"), "ColorPartName");
  form.Colour(form.Caption("Имя корпуса"), "ColorCellName");
  form.Colour(form.Caption("Имя УГО"), "ColorSymbolName");
  form.Integer(form.Caption("Мин. ширина окна"), "PartHintWidth", "пикс.");
  form.Stretch();
  return box;
}

QWidget* CellsGroup(QWidget* page) {
  CaptionGroupBox* box = Group(page, "GB_Cells", "Окно корпусов");
  FormGrid form(box);
  struct Layer {
    const char* show;
    const char* caption;
    const char* colour;
  };
  // One row per layer, in display order. The first and last strings are setting names and must
  // stay as they are spelled in the settings; the middle one is only the visible caption and can
  // change freely.
  static constexpr Layer kLayers[] = {
      {"ShowTopAssy",    "TopAssy",           "ColorTopAssy"   },
      {"ShowTopSilk",    "TopSilk",           "ColorTopSilk"   },
      {"ShowTop",        "Top",               "ColorTop"       },
      {"ShowBoard",      "Board",             "ColorBoard"     },
      {"ShowBottom",     "Bottom",            "ColorBottom"    },
      {"ShowBottomSilk", "BottomSilk",        "ColorBottomSilk"},
      {"ShowBottomAssy", "BottomAssy",        "ColorBottomAssy"},
      {"ShowPadTop",     "КП сверху", "ColorPadTop"    },
      {"ShowPadBottom",  "КП снизу",   "ColorPadBottom" },
  };
  for (const Layer& layer : kLayers) {
    form.Colour(form.Check(layer.show, layer.caption), layer.colour);
  }
  form.Flag("ShowPadName", "Имена КП");
  // Continues the same form, so these rows follow directly below the layer rows.
  SizeRows(form, "Cell");
  form.Stretch();
  return box;
}

QWidget* SymbolsGroup(QWidget* page) {
  CaptionGroupBox* box = Group(page, "GB_Symbols", "Окно УГО");
  FormGrid form(box);
  form.Colour(form.Check("ShowSymbolLine", "Графика"), "ColorSymbolLine");
  form.Colour(form.Check("ShowSymbolPinName", "Имена пинов"), "ColorSymbolPinName");
  form.Colour(form.Check("ShowSymbolPinNum", "Номера пинов"), "ColorSymbolPinNum");
  form.Colour(form.Check("ShowSymbolText", "Тексты"), "ColorSymbolText");
  SizeRows(form, "Symbol");
  form.Stretch();
  return box;
}

QWidget* ScreenShotGroup(QWidget* page) {
  CaptionGroupBox* box = Group(page, "GB_ScreenShot", "Скриншоты");
  FormGrid form(box);
  form.Flag("SS_WinAllSize", "Не огранич. окно");
  form.Flag("SS_UnShowGrid", "Не выводить сетку");
  form.Flag("SS_UnShowStepGrid", "Не выводить шаг");
  form.Flag("SS_UnShowPads", "Не выводить КП");
  form.Combo(
      form.Caption("Формат файлов"), "SS_FileExt",
      {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("jpg")});
  // The table group is a box nested in this one and takes a full row. The name goes to the editor
  // inside it, not to the nested box.
  form.Whole(TableGroup(box, "SS_FileNameSwap", "Фильтр имён файлов"));
  return box;
}

}  // namespace

QWidget* BuildCommonPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("Cfg_Common"));

  auto* first = new QVBoxLayout;
  first->addWidget(ViewGroup(page));
  first->addWidget(PartsGroup(page));
  auto* third = new QVBoxLayout;
  // The stretch factor gives the spare height of this column to the symbols group, while the pad
  // group below has none.
  third->addWidget(SymbolsGroup(page), 1);
  // The pad preview has no settings of its own yet; its group keeps the place.
  CaptionGroupBox* pads = Group(page, "GB_Pads", "Окно КП");
  pads->setMinimumHeight(60);
  third->addWidget(pads);

  auto* layout = new QHBoxLayout(page);
  // Equal stretch factors share the spare width evenly among the four columns; a column still
  // can't shrink below what its contents need.
  layout->addLayout(first, 1);
  layout->addWidget(CellsGroup(page), 1);
  layout->addLayout(third, 1);
  layout->addWidget(ScreenShotGroup(page), 1);
  return page;
}

}  // namespace lorventa::config
