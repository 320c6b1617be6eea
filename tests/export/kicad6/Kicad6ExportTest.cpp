// The native KiCad files: the symbol library and one footprint file per module, spelled as KiCad
// 6 spells them (millimetres, properties with ids, units as sub-symbols, KiCad 6's layer names),
// with the legacy export's content; and the run around them.
#include "export/kicad/KicadFixture.h"
#include "export/kicad6/FootprintFiles.h"
#include "export/kicad6/Kicad6Export.h"
#include "export/kicad6/SexprText.h"
#include "export/kicad6/SymbolLibrary.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lorventa {
namespace {

using test::KicadFixture;
using test::MmLibrary;

// The symbol is drawn on a 2.5 mm grid and is expected stretched, with 2.5 as 2.54 and 5 as 5.08.
// The cell has two graphics sets and so yields two footprint files.
constexpr std::string_view kGatePart = R"lia(
  (patternDefExtended "SO(8)"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1))))
    (patternGraphicsDef (patternGraphicsNameDef "Wide")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 2 0) (width 0.1))))
  )
  (symbolDef "G"
    (pin (pinNum 1) (pt 0 0) (rotation 180.0) (pinLength 2.5) (pinDisplay (dispPinName True))
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "A" (textStyleRef "S"))))
    (line (pt 0 0) (pt 5 0) (width 0.25))
    (attr "RefDes" "" (pt 0 5) (isVisible True) (textStyleRef "S"))
  )
  (compDef "P(1)"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Input))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G"))
    (attachedPattern (patternNum 1) (patternName "SO(8)") (numPads 0))
  )
)lia";

TEST(Kicad6ExportTest, WritesASymbolWithItsPropertiesAndUnits) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kGatePart)));
  ASSERT_EQ(run.Run("out", ExportKicad6), ExportOutcome::Finished);
  // The lengths are the legacy mils times 0.0254: 200 gives 5.08, the reference height 160 gives
  // 4.064 and the pin text height 120 gives 3.048. Footprint can hold one name and takes the first
  // module, while ki_fp_filters lists both. ki_locked stands for the L of the legacy DEF record.
  // The inner symbols end in unit and body style, so _0_0 holds the drawings that all units share
  // and _1_0 the pins of unit 1.
  EXPECT_EQ(run.File("out.kicad_sym"),
            test::Crlf(R"lia((kicad_symbol_lib (version 20211014) (generator lorventa)
  (symbol "P_1_" (pin_names (offset 1.016)) (in_bom yes) (on_board yes)
    (property "Reference" "U" (id 0) (at 0 5.08 0)
      (effects (font (size 4.064 4.064)) (justify left bottom))
    )
    (property "Value" "P_1_" (id 1) (at 0 0 0)
      (effects (font (size 1.27 1.27)))
    )
    (property "Footprint" "out:SO_8_.Primary" (id 2) (at 0 0 0)
      (effects (font (size 1.27 1.27)) hide)
    )
    (property "Datasheet" "" (id 3) (at 0 0 0)
      (effects (font (size 1.27 1.27)) hide)
    )
    (property "ki_locked" "" (id 4) (at 0 0 0)
      (effects (font (size 1.27 1.27)))
    )
    (property "ki_fp_filters" "SO_8_.Primary SO_8_.Wide" (id 5) (at 0 0 0)
      (effects (font (size 1.27 1.27)) hide)
    )
    (symbol "P_1__0_0"
      (polyline
        (pts (xy 0 0) (xy 5.08 0))
        (stroke (width 0.254) (type default) (color 0 0 0 0))
        (fill (type none))
      )
    )
    (symbol "P_1__1_0"
      (pin input line (at -2.54 0 0) (length 2.54)
        (name "A" (effects (font (size 3.048 3.048))))
        (number "1" (effects (font (size 3.048 3.048))))
      )
    )
  )
)
)lia"));
  // The folder is named after the output, the same name that prefixes the module in the symbol's
  // Footprint property.
  EXPECT_TRUE(run.output.folders.contains("out.pretty"));
  EXPECT_TRUE(run.output.files.contains("out.pretty/SO_8_.Primary.kicad_mod"));
  EXPECT_TRUE(run.output.files.contains("out.pretty/SO_8_.Wide.kicad_mod"));
}

TEST(Kicad6ExportTest, WritesAFootprintWithItsTextsDrawingsAndPads) {
  KicadFixture run;
  // The pad styles cover the ways a pad can be written: TH is a plain plated hole, OFF has its
  // hole 0.5 mm off centre, BOTTOM has no hole and a zero-sized shape on layer 1, and HOLE is not
  // plated.
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (padStyleDef "TH"
    (holeDiam 0.8)
    (padShape (layerNumRef 1) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
    (padShape (layerNumRef 2) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
    (padShape (layerType Signal) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
  )
  (padStyleDef "OFF"
    (holeDiam 0.8) (holeOffset 0.5 0)
    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1) (shapeHeight 2) )
    (padShape (layerNumRef 2) (padShapeType Rect) (shapeWidth 1) (shapeHeight 2) )
    (padShape (layerType Signal) (padShapeType Rect) (shapeWidth 1) (shapeHeight 2) )
  )
  (padStyleDef "BOTTOM"
    (holeDiam 0)
    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 0) (shapeHeight 0) )
    (padShape (layerNumRef 2) (padShapeType Rect) (shapeWidth 1) (shapeHeight 2) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0) (shapeHeight 0) )
  )
  (padStyleDef "HOLE"
    (holeDiam 3) (isHolePlated False)
    (padShape (layerNumRef 1) (padShapeType MtHole) (shapeWidth 3) (shapeHeight 3) )
    (padShape (layerNumRef 2) (padShapeType MtHole) (shapeWidth 3) (shapeHeight 3) )
    (padShape (layerType Signal) (padShapeType MtHole) (shapeWidth 3) (shapeHeight 3) )
  )
  (patternDefExtended "DIP(2)"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (multiLayer
        (pad (padNum 1) (padStyleRef "TH") (pt 0 0) (defaultPinDes "1"))
        (pad (padNum 2) (padStyleRef "TH") (pt 2.54 0) (rotation 90.0))
        (pad (padNum 3) (padStyleRef "OFF") (pt 1 2) (rotation 90.0))
        (pad (padNum 4) (padStyleRef "BOTTOM") (pt 5 0))
        (pad (padNum 5) (padStyleRef "HOLE") (pt 10 0))
      )
      (layerContents (layerNumRef 6)
        (line (pt 0 1) (pt 2 1) (width 0.1))
        (arc (pt 0 0) (radius 1) (startAngle 0.0) (sweepAngle 90.0) (width 0.1))
        (attr "RefDes" "" (pt 0 2) (isVisible True) (textStyleRef "S"))
        (text (pt 1 -1) "~Tx" (textStyleRef "S"))
      )
      (layerContents (layerNumRef 10)
        (line (pt 0 0) (pt 1 0) (width 0.3))
        (arc (pt 0 0) (radius 1) (startAngle 0.0) (sweepAngle 360.0) (width 0.1))
        (pcbPoly (pt 0 0) (pt 1 0) (pt 1 1))
        (attr "Type" "DIP" (pt 0 -2) (rotation 90.0) (textStyleRef "S"))
      )
    )
  )
)lia")));
  // Footprint coordinates keep their millimetres without the stretch to 2.54, but y changes sign
  // because KiCad's board axis points down. The quarter arc from 1 0 to 0 1 is written with its
  // ends exchanged: it starts at 0 -1, passes 0.707107 -0.707107, the cosine and sine of 45
  // degrees, and ends at 1 0. The full turn becomes a circle, given by its centre and a point on
  // it. The line widths 0.2 and 0.025 follow the layer, not the 0.1 and 0.3 of the input.
  ASSERT_EQ(run.Run("out", ExportKicad6), ExportOutcome::Finished);
  // KiCad places a pad by its hole. For pad 3 the hole offset 0.5 0, turned by 90 degrees, moves
  // the point from 1 2 to 1 2.5, written as 1 -2.5, and the copper is set back by -0.5 0 in the
  // pad's own axes. Pad 4 has copper below only and no drill, so it is an smd pad on the B layers.
  // Pad 5 loses its number, since an unplated hole connects to nothing.
  EXPECT_EQ(run.File("out.pretty/DIP_2_.Primary.kicad_mod"),
            test::Crlf(R"lia((footprint "DIP_2_.Primary" (version 20211014) (generator lorventa)
  (layer "F.Cu")
  (descr "DIP_2_.Primary")
  (fp_text reference "" (at 0 -2) (layer "F.SilkS")
    (effects (font (size 2.5 2.5) (thickness 0.2)))
  )
  (fp_text value "DIP" (at 0 2 90) (layer "Dwgs.User") hide
    (effects (font (size 2.5 2.5) (thickness 0.2)))
  )
  (fp_text user "~{Tx}" (at 1 1) (layer "F.SilkS")
    (effects (font (size 2.5 2.5) (thickness 0.2)))
  )
  (fp_line (start 0 -1) (end 2 -1) (layer "F.SilkS") (width 0.2))
  (fp_arc (start 0 -1) (mid 0.707107 -0.707107) (end 1 0) (layer "F.SilkS") (width 0.2))
  (fp_line (start 0 0) (end 1 0) (layer "Dwgs.User") (width 0.025))
  (fp_circle (center 0 0) (end 1 0) (layer "Dwgs.User") (width 0.025) (fill none))
  (fp_poly (pts (xy 0 0) (xy 1 0) (xy 1 -1)) (layer "Dwgs.User") (width 0) (fill solid))
  (pad "1" thru_hole oval (at 0 0) (size 1.6 2.4) (drill 0.8) (layers *.Cu *.Mask "F.SilkS"))
  (pad "2" thru_hole oval (at 2.54 0 90) (size 1.6 2.4) (drill 0.8) (layers *.Cu *.Mask "F.SilkS"))
  (pad "3" thru_hole rect (at 1 -2.5 90) (size 1 2) (drill 0.8 (offset -0.5 0)) (layers *.Cu *.Mask "F.SilkS"))
  (pad "4" smd rect (at 5 0) (size 1 2) (layers "B.Cu" "B.Paste" "B.Mask"))
  (pad "" np_thru_hole circle (at 10 0) (size 3 3) (drill 3) (layers *.Cu *.Mask "F.SilkS"))
)
)lia"));
}

struct SpellingCase {
  const char* name;
  std::string text;
  std::string overbars;
};

class OverbarTest : public testing::TestWithParam<SpellingCase> {};

// The rule KiCad 6 applies to the texts of a legacy library (seen through kicad-lib-check).
TEST_P(OverbarTest, TextsSayWhatKicadReadsFromTheLegacyFiles) {
  EXPECT_EQ(kicad6::Overbars(GetParam().text), GetParam().overbars);
}

// A single tilde opens a bar that ends at the next single tilde, a blank, a closing parenthesis or
// brace, or the end of the text. Two tildes stand for one real tilde. A lone ~ stays, because
// KiCad uses it for an empty text. A text that already contains ~{ comes back unchanged, its
// double tilde included.
INSTANTIATE_TEST_SUITE_P(Texts,
                         OverbarTest,
                         testing::Values(SpellingCase{"plain", "OE", "OE"},
                                         SpellingCase{"leading", "~OE", "~{OE}"},
                                         SpellingCase{"inside", "S/~M", "S/~{M}"},
                                         SpellingCase{"blank_ends", "~t ~u~ v~~w", "~{t} ~{u} v~w"},
                                         SpellingCase{"parenthesis_ends", "x~(y)z", "x~{(y})z"},
                                         SpellingCase{"brace_ends", "~a}b", "~{a}}b"},
                                         SpellingCase{"trailing", "a~", "a~{}"},
                                         SpellingCase{"double", "~~", "~"},
                                         SpellingCase{"lone", "~", "~"},
                                         SpellingCase{"already_new", "~{x", "~{x"},
                                         SpellingCase{"double_before_brace", "a~~{b", "a~~{b"}),
                         test::CaseName{});

TEST(Kicad6SpellingTest, NumbersNamesAndStrings) {
  EXPECT_EQ(kicad6::Millimetres(2.54), "2.54");
  // 101.6 mils is what 2.54 mm gives times 40. It is not cut to whole mils here, which would yield
  // 101 * 0.0254 = 2.5654.
  EXPECT_EQ(kicad6::Millimetres(101.6 * 0.0254), "2.58064");
  // Rounded to six decimals this is a negative zero, and the sign must go too.
  EXPECT_EQ(kicad6::Millimetres(-0.0000001), "0");
  EXPECT_EQ(kicad6::Millimetres(-1.5), "-1.5");
  EXPECT_EQ(kicad6::Millimetres(1e-7 + 3), "3");
  // CR and LF each turn into a blank, so one line end leaves two.
  EXPECT_EQ(kicad6::Quoted("a \"b\" \\ c\r\nd"), "\"a \\\"b\\\" \\\\ c  d\"");
  EXPECT_EQ(kicad6::SymbolName("A/B:C<D>\"E"), "A{slash}B{colon}C{lt}D{gt}{dblquote}E");
  // A character that cannot stand in a Windows file name becomes a percent sign and two lower-case
  // hex digits, as : gives %3a. The dot stays, since it joins the cell name to the graphics name.
  EXPECT_EQ(kicad6::FileSpelling("A/B\\C:D\"E<F>G|H*I?J.K"),
            "A%2fB%5cC%3aD%22E%3cF%3eG%7cH%2aI%3fJ.K");
}

// KiCad names a footprint after its file: a name that cannot be a file name is spelled as KiCad
// spells legacy module names, and the symbols name the footprint so.
TEST(Kicad6ExportTest, FootprintsAreNamedAfterTheirFiles) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (patternDefExtended "A:B"
    (patternGraphicsDef (patternGraphicsNameDef "x*y")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (compDef "P:Q" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U"))
    (attachedPattern (patternNum 1) (patternName "A:B") (numPads 0)))
)lia")));
  // The file name, the name inside the footprint and both references in the symbol must agree, or
  // KiCad could not match the symbol to its footprint. The symbol itself is not a file, so P:Q
  // takes KiCad's {colon} spelling instead.
  ASSERT_EQ(run.Run("lib", ExportKicad6), ExportOutcome::Finished);
  const std::string& footprint = run.File("lib.pretty/A%3aB.x%2ay.kicad_mod");
  EXPECT_TRUE(footprint.starts_with("(footprint \"A%3aB.x%2ay\" ")) << footprint;
  const std::string& symbols = run.File("lib.kicad_sym");
  EXPECT_NE(symbols.find("(symbol \"P{colon}Q\" "), std::string::npos) << symbols;
  EXPECT_NE(symbols.find("(property \"Footprint\" \"lib:A%3aB.x%2ay\" (id 2)"), std::string::npos);
  EXPECT_NE(symbols.find("(property \"ki_fp_filters\" \"A%3aB.x%2ay\""), std::string::npos);
}

// Spelled or cut to fit a file name, two footprints could meet in one file: the later one gets a
// numbered file, and both the log and the symbols say so.
TEST(Kicad6ExportTest, FootprintFilesThatWouldMeetAreNumbered) {
  KicadFixture run;
  const std::string longName(300, 'L');
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (patternDefExtended "A/B"
    (patternGraphicsDef (patternGraphicsNameDef "P")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (patternDefExtended "A%2fB"
    (patternGraphicsDef (patternGraphicsNameDef "P")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (patternDefExtended ")lia" + longName
                                 + R"lia("
    (patternGraphicsDef (patternGraphicsNameDef "P")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (compDef "Q" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U"))
    (attachedPattern (patternNum 1) (patternName "A%2fB") (numPads 0)))
)lia")));
  // With the replacements cleared, the slash survives until the file spelling. A/B then becomes
  // A%2fB, which is the literal name of the second cell, and the two collide.
  run.settings.Table(CharTableSetting::KI_ModNameSwap).clear();
  ASSERT_EQ(run.Run("lib", ExportKicad6), ExportOutcome::Finished);
  EXPECT_TRUE(run.output.files.contains("lib.pretty/A%2fB.P.kicad_mod"));
  EXPECT_TRUE(run.output.files.contains("lib.pretty/A%2fB.P_2.kicad_mod"));
  // The 300 letters and .P shrink to 245 letters, so the graphics name is lost with the end while
  // the extension stays whole.
  const std::string cut = std::string(255 - 10, 'L');  // the name and ".kicad_mod" in 255 bytes
  EXPECT_TRUE(run.output.files.contains("lib.pretty/" + cut + ".kicad_mod"));
  // The part is attached to the second cell, so it must point to the numbered footprint; the plain
  // name would give it the one made from A/B.
  EXPECT_NE(run.File("lib.kicad_sym").find("(property \"Footprint\" \"lib:A%2fB.P_2\" (id 2)"),
            std::string::npos);
  const std::string log = run.LogText();
  EXPECT_NE(log.find("\tФайл модуля \"A%2fB.P\" совпал бы с файлом модуля \"A/B.P\", модуль "
                     "записан в файл \"lib.pretty/A%2fB.P_2.kicad_mod\".\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\tИмя файла модуля \"" + longName + ".P\" длиннее 255 байт и сокращено до \""
                     + cut + "\".\r\n"),
            std::string::npos)
      << log;
}

TEST(Kicad6ExportTest, EveryFileIsConfirmedBeforeAnyIsCreated) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kGatePart)));
  // The existing file belongs to the second module. If each file were confirmed just before being
  // written, the symbols and the first footprint would already be there when the answer came.
  run.output.existing = {"out.pretty/SO_8_.Wide.kicad_mod"};
  run.output.files = {
      {"out.pretty/SO_8_.Wide.kicad_mod", "old"}
  };
  run.output.answers = {OverwriteAnswer::No};
  // Declining is an ordinary outcome and not an error, so the result still holds a value.
  ASSERT_EQ(run.Run("out", ExportKicad6), ExportOutcome::Refused);
  ASSERT_EQ(run.output.questions.size(), 1u);
  EXPECT_EQ(run.output.questions[0].text,
            "Файл \"out.pretty/SO_8_.Wide.kicad_mod\" уже существует!");
  EXPECT_EQ(run.output.files.size(), 1u) << "neither the symbols nor another footprint";
  EXPECT_EQ(run.File("out.pretty/SO_8_.Wide.kicad_mod"), "old");
  EXPECT_EQ(run.log.logCount, 0);
}

TEST(Kicad6ExportTest, TheRunReportsAsTheLegacyOneWithItsOwnName) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kGatePart)));
  ASSERT_EQ(run.Run("out", ExportKicad6), ExportOutcome::Finished);
  // One component and two modules make three log lines, hence the range 1 to 3. The log numbers
  // run on across both sections, while the items count from 1 in each.
  const std::string closing =
      "Библиотека \"t\" была успешно записана в формате KiCad 6:\r\nкомпонентов - 1; модулей - "
      "2.\r\nСгенерированные в процессе записи информационные сообщения прописаны в файле "
      "\"t.log\" в строках с 1 по 3.";
  EXPECT_EQ(run.closingText, closing);
  EXPECT_EQ(run.LogText(),
            "\r\n\tФормирование библиотеки для KiCad 6.\r\n\r\n\tКомпоненты:\r\n1:\t1:\tP_1_\r\n"
            "\r\n\tМодули:\r\n2:\t1:\tSO_8_.Primary\r\n3:\t2:\tSO_8_.Wide\r\n\r\n\t"
                + closing + "\r\n");
  // The maximum of 2 is one checked part plus one checked cell, not the three items written: a
  // cell counts once even when it yields two modules.
  EXPECT_EQ(run.progress.calls, (std::vector<std::string>{
                                    "max 2", "position 0", "status Формирование файла компонентов.",
                                    "repaint", "status Формирование файлов модулей.", "repaint",
                                    "status Библиотека для KiCad 6 сконвертирована успешно!",
                                    "repaint", "position 0", "status "}));
}

TEST(Kicad6ExportTest, AFootprintFileThatCannotBeMadeEndsTheRunWithItsBox) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kGatePart)));
  run.output.uncreatable = {"out.pretty/SO_8_.Wide.kicad_mod"};
  const ExportResult result = run.Run("out", ExportKicad6);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message,
            "Не удалось создать файл модуля \"mem/out.pretty/SO_8_.Wide.kicad_mod\"!");
  // A second fixture keeps the output and log of the first run out of this one. The message for
  // the symbols names just the kind of file, whereas the one for a footprint gives the full path,
  // which tells the module that failed.
  KicadFixture second;
  ASSERT_TRUE(second.Read(MmLibrary(kGatePart)));
  second.output.uncreatable = {"out.kicad_sym"};
  const ExportResult symbols = second.Run("out", ExportKicad6);
  ASSERT_FALSE(symbols);
  EXPECT_EQ(symbols.error().message, "Не удалось создать KICAD_SYM-файл!");
}

}  // namespace
}  // namespace lorventa
