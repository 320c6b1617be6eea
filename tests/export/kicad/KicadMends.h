/*
 * Supplies P-CAD library text for the judge test, which wraps it with test::MmLibrary, reads it as
 * UTF-8 and compares what KiCad loaded with names and numbers found here. The entries depend on
 * each other: pads name their styles, both components use the one symbol, and each component
 * attaches a pattern by its unfiltered name. The attachments are crossed, the first component
 * taking the second pattern and the other way round, so a symbol that listed the wrong footprint
 * after renumbering would show. Changing a name, a coordinate or the order of the patterns or
 * components therefore changes what the judge test must expect.
 */
#pragma once
// A library that holds what KiCad would refuse or lose without the export's mends: Cyrillic names,
// blanks, quotes, names that meet after the filters, fields named like KiCad's own, long pad
// names, pads of every side and a hole off the copper's centre.

#include <string_view>

namespace lorventa::test {

// The lia delimiter is needed because names such as "Корпус (8)" hold a bracket followed by a
// quote, which would end a plain raw string. Both patterns filter to Корпус__8_, so the later one
// is written as Корпус__8__2; the components meet in the same way. The long pad name is cut to
// Очень_длинное_имя_вывода_н: 22 two-byte letters and four underscores make 48 bytes, and one more
// letter would pass 49. The line of 8.89 mm is exactly 3500 deci-mils, so a product slightly too
// low would be truncated to 3499.
inline constexpr std::string_view kMends = R"lia(
  (padStyleDef "TH"
    (holeDiam 0.8) (holeOffset 0.5 0)
    (padShape (layerNumRef 1) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
    (padShape (layerNumRef 2) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
    (padShape (layerType Signal) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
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
  (patternDefExtended "Корпус (8)"
    (patternGraphicsDef (patternGraphicsNameDef "Основной вид")
      (multiLayer
        (pad (padNum 1) (padStyleRef "TH") (pt 1 2) (rotation 90.0) (defaultPinDes "Вход 1"))
        (pad (padNum 2) (padStyleRef "BOTTOM") (pt 5 0) (defaultPinDes "Очень длинное имя вывода номер два"))
        (pad (padNum 3) (padStyleRef "HOLE") (pt 10 0) (defaultPinDes "3"))
      )
      (layerContents (layerNumRef 6)
        (line (pt 0 0) (pt 8.89 0) (width 0.2))
        (arc (pt 0 0) (radius 2) (startAngle 0) (sweepAngle 270) (width 0.2))
        (attr "RefDes" "DD1" (pt 0 3) (isVisible True) (textStyleRef "S"))
        (text (pt 0 -3) "Текст с \"кавычками\" и \\ чертой" (textStyleRef "S"))
      )
      (layerContents (layerNumRef 10)
        (pcbPoly (pt 0 0) (pt 2 0) (pt 2 2) (pt 0 2))
        (attr "RefDes" "DD1" (pt 0 0) (isVisible True) (textStyleRef "S"))
      )
    )
  )
  (patternDefExtended "Корпус _8_"
    (patternGraphicsDef (patternGraphicsNameDef "Основной вид")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.2)))))
  (symbolDef "УГО"
    (pin (pinNum 1) (pt 0 0) (rotation 180.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "A" (textStyleRef "S"))))
    (pin (pinNum 2) (pt 0 -2.5) (rotation 180.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "2" (textStyleRef "S"))) (pinName (text (pt 0 0) "B" (textStyleRef "S"))))
    (pin (pinNum 3) (pt 5 0) (rotation 0.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "3" (textStyleRef "S"))) (pinName (text (pt 0 0) "C" (textStyleRef "S"))))
    (poly (pt 0 0) (pt 2 0) (pt 2 2))
    (arc (pt 2 0) (radius 2) (startAngle 270) (sweepAngle 180) (width 0.25))
    (attr "RefDes" "" (pt 0 5) (isVisible True) (textStyleRef "S"))
    (attr "Value" "10 кОм" (pt 0 6) (textStyleRef "S"))
    (text (pt 1 1) "Надпись с пробелом" (textStyleRef "S"))
  )
  (compDef "Микросхема (8)"
    (compHeader (numPins 3) (numParts 1) (refDesPrefix "DD"))
    (compPin "1" (pinName "Вход А") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Input))
    (compPin "2" (pinName "") (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0) (pinType Output))
    (compPin "3" (pinName "C") (partNum 1) (symPinNum 3) (gateEq 1) (pinEq 0) (pinType Passive))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "УГО"))
    (attachedPattern (patternNum 1) (patternName "Корпус _8_") (numPads 0))
    (attr "Производитель" "ООО \"Завод\" \\ Минск" (textStyleRef "S"))
    (attr "Footprint" "другое" (textStyleRef "S"))
  )
  (compDef "Микросхема _8_"
    (compHeader (numPins 3) (numParts 1) (refDesPrefix "DD"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Input))
    (compPin "2" (pinName "B") (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0) (pinType Input))
    (compPin "3" (pinName "C") (partNum 1) (symPinNum 3) (gateEq 1) (pinEq 0) (pinType Input))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "УГО"))
    (attachedPattern (patternNum 1) (patternName "Корпус (8)") (numPads 3)
      (padPinMap (padNum 1) (compPinRef "1") (padNum 2) (compPinRef "2") (padNum 3) (compPinRef "3")))
  )
)lia";

}  // namespace lorventa::test
