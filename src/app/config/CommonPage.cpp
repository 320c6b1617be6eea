#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lorventa::config {
namespace {

QWidget* ViewGroup(QWidget* page) {
  CaptionGroupBox* box = Group(page, "GB_View", "Все окна просмотра");
  FormGrid form(box);
  form.Integer(form.Caption("Поля вокруг рисунка"), "HintBorderWidth", "пикс.");
  form.Flag("OnAlphaBlend", "Полупрозрачность");
  form.Colour(form.Caption("Фон окна"), "Background");
  form.Colour(form.Caption("Фон под графикой"), "BackgroundGraph");
  form.Colour(form.Check("ShowGrid", "Сетка"), "ColorGrid");
  form.Colour(form.Check("ShowGrid0", "Оси координат"), "ColorGrid0");
  form.Combo(form.Caption("Шрифт"), "FontName", {});
  QStringList sizes;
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
  form.Integer(form.Caption("Мин. толщина линий"), "CellLineWidth", "пикс.");
  form.Flag("CellLineWidthFix", "Все линии этой толщины");
  form.Integer(form.Caption("Ширина окна"), "CellHintWidth", "пикс.");
  form.Integer(form.Caption("Высота окна"), "CellHintHeight", "пикс.");
  form.Flag("CellHintWidthFix", "Фиксированный размер окна");
  form.Flag("CellHintProporc", "Пропорциональный размер")->setEnabled(false);
  form.Flag("CellHintMultFix", "Фиксированный масштаб");
  form.Integer(form.Caption("Масштаб"), "CellHintMult", "px/мм");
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
  form.Integer(form.Caption("Мин. толщина линий"), "SymbolLineWidth", "пикс.");
  form.Flag("SymbolLineWidthFix", "Все линии этой толщины");
  form.Integer(form.Caption("Ширина окна"), "SymbolHintWidth", "пикс.");
  form.Integer(form.Caption("Высота окна"), "SymbolHintHeight", "пикс.");
  form.Flag("SymbolHintWidthFix", "Фиксированный размер окна");
  form.Flag("SymbolHintProporc", "Пропорциональный размер")->setEnabled(false);
  form.Flag("SymbolHintMultFix", "Фиксированный масштаб");
  form.Integer(form.Caption("Масштаб"), "SymbolHintMult", "px/мм");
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
  third->addWidget(SymbolsGroup(page), 1);
  // The pad preview has no settings of its own yet; its group keeps the place.
  CaptionGroupBox* pads = Group(page, "GB_Pads", "Окно КП");
  pads->setMinimumHeight(60);
  third->addWidget(pads);

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(first, 1);
  layout->addWidget(CellsGroup(page), 1);
  layout->addLayout(third, 1);
  layout->addWidget(ScreenShotGroup(page), 1);
  return page;
}

}  // namespace lorventa::config
