/*
 * Turns the text of one drawn item into a stored record and widens an optional bounding box by
 * lines, arcs, circles and polygons. ClassifyGraphic picks the kind from the item's leading word,
 * and ReadGraphic hands the fields to that kind's reader. A reader returns the first failure it
 * meets and stores after its last check, so a failed item leaves the lists and the box as they
 * were. Both arc readers end in AddArc, or in AddCircle for a full circle. Attributes and texts
 * carry a provisional style number until ResolveStyles replaces it.
 */
#include "library/GraphicItems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace lorventa {
namespace {

constexpr double kFullTurnDegrees = 360.0;
constexpr double kFullTurnRadians = 2.0 * std::numbers::pi;
// Points of a triplePointArc closer than this in X and Y are one point: the arc is a circle.
constexpr double kCoincidentPoints = 0.001;
// Computed arc coordinates smaller than this are cosine noise and stored as 0.
constexpr double kNegligibleCoordinate = 1e-7;

// Into [0, turn), as adding or subtracting whole turns would bring it.
double IntoOneTurn(double angle, double turn) {
  // fmod keeps the sign of its first argument, so a negative angle needs one turn added: with a
  // turn of 360, -90 stays -90 and then becomes 270, while 810 gives 90 at once.
  double result = std::fmod(angle, turn);
  if (result < 0) {
    result += turn;
  }
  return result >= turn ? result - turn : result;  // a tiny negative angle plus a turn rounds up
}

// The limit applies to the finished coordinate, not to the offset from the centre: radius 2 around
// the origin at 90 degrees gives an x of about 1e-16, stored as 0.
double Snapped(double coordinate) {
  return std::fabs(coordinate) < kNegligibleCoordinate ? 0.0 : coordinate;
}

Point OnCircle(Point center, double radius, double radians) {
  return {Snapped(center.x + radius * std::cos(radians)),
          Snapped(center.y + radius * std::sin(radians))};
}

// The geometry an arc is stored with; both angles in degrees, each in [0, 360).
struct ArcShape {
  Point start;
  Point mid;
  Point end;
  Point center;
  double radius = 0;
  double startAngle = 0;
  double sweepAngle = 0;
};

// The arc's own box starts as the box of its end points and reaches out to each quadrant extreme
// the arc passes through, with a the start angle and e = a + sweep.
void SetArcBox(Arc& arc) {
  const double a = arc.startAngle;
  // Not folded back into one turn: 350 plus 200 stays 550, which is how the tests below see that
  // the arc crossed 0 degrees.
  const double e = arc.startAngle + arc.sweepAngle;
  arc.minX = std::min(arc.startX, arc.endX);
  arc.maxX = std::max(arc.startX, arc.endX);
  arc.minY = std::min(arc.startY, arc.endY);
  arc.maxY = std::max(arc.startY, arc.endY);
  // An extreme counts when it lies strictly between a and e, or when the arc starts beyond it and
  // reaches it one turn later. With a = 350 and e = 550, 90 passes (550 > 450) and so does 180
  // (550 > 540), but 270 does not (550 < 630). An extreme at an end of the arc is already in the
  // box.
  auto passes = [a, e](double extreme) {
    return (a >= 0 && a < extreme && e > extreme) || (a > extreme && a < 360 && e > extreme + 360);
  };
  if (passes(90)) {
    arc.maxY = arc.centerY + arc.radius;
  }
  if (passes(180)) {
    arc.minX = arc.centerX - arc.radius;
  }
  if (passes(270)) {
    arc.minY = arc.centerY - arc.radius;
  }
  // The rightmost extreme lies at 0 degrees, where the angle range wraps, so the arc passes it
  // when e goes beyond 360.
  if (a >= 0 && a < 360 && e > 360) {
    arc.maxX = arc.centerX + arc.radius;
  }
}

// With a null box the circle is stored and no extent is gathered. The extent covers the centre
// line; the width is not added to it.
void AddCircle(GraphicTarget& target, Point center, double radius, double width) {
  target.items.circles.push_back({target.key, center.x, center.y, radius, width});
  if (target.box != nullptr) {
    target.box->Include(center.x - radius, center.y - radius);
    target.box->Include(center.x + radius, center.y + radius);
  }
}

void AddArc(GraphicTarget& target, const ArcShape& shape, double width) {
  Arc& arc = target.items.arcs.emplace_back();
  arc.key = target.key;
  arc.startX = shape.start.x;
  arc.startY = shape.start.y;
  arc.midX = shape.mid.x;
  arc.midY = shape.mid.y;
  arc.endX = shape.end.x;
  arc.endY = shape.end.y;
  arc.centerX = shape.center.x;
  arc.centerY = shape.center.y;
  arc.radius = shape.radius;
  arc.startAngle = shape.startAngle;
  arc.sweepAngle = shape.sweepAngle;
  arc.width = width;
  // Reads the end points, centre, radius and angles back from arc, so it has to follow their
  // assignments.
  SetArcBox(arc);
  if (target.box != nullptr) {
    target.box->Include(arc.minX, arc.minY);
    target.box->Include(arc.maxX, arc.maxY);
  }
}

ReadStatus ReadLine(const FieldReader& fields, const GraphicCodes& codes, GraphicTarget& target) {
  const auto first =
      fields.Point("(pt", 0, codes.lineFirstPointMissing, codes.lineFirstPointMalformed);
  if (!first) {
    return first.error();
  }
  // The search resumes past the first point's ")"; from 0 it would find the same point again.
  const auto second =
      fields.Point("(pt", first->end, codes.lineSecondPointMissing, codes.lineSecondPointMalformed);
  if (!second) {
    return second.error();
  }
  const auto width = fields.Length("(width", codes.lineWidthMissing, codes.widthRunsToEnd);
  if (!width) {
    return width.error();
  }
  const Point a = first->point;
  const Point b = second->point;
  target.items.lines.push_back({target.key, a.x, a.y, b.x, b.y, *width});
  if (target.box != nullptr) {
    target.box->Include(a.x, a.y);
    target.box->Include(b.x, b.y);
  }
  return ReadStatus::Accepted();
}

ReadStatus ReadArc(const FieldReader& fields, const GraphicCodes& codes, GraphicTarget& target) {
  const int runsToEnd = codes.arcValueRunsToEnd;
  const auto center = fields.Point("(pt", 0, codes.arcCenterMissing, codes.arcCenterMalformed);
  if (!center) {
    return center.error();
  }
  const auto radius = fields.Length("(radius", codes.arcRadiusMissing, runsToEnd);
  if (!radius) {
    return radius.error();
  }
  const auto start = fields.Number("(startAngle", codes.arcStartAngleMissing, runsToEnd);
  if (!start) {
    return start.error();
  }
  const auto sweep = fields.Number("(sweepAngle", codes.arcSweepAngleMissing, runsToEnd);
  if (!sweep) {
    return sweep.error();
  }
  const auto width = fields.Length("(width", codes.arcWidthMissing, runsToEnd);
  if (!width) {
    return width.error();
  }
  const Point c = center->point;
  // Tested on the sweep as read, because IntoOneTurn turns 360 into 0 and the circle would become
  // an arc of no length.
  if (*sweep == kFullTurnDegrees) {
    AddCircle(target, c, *radius, *width);
    return ReadStatus::Accepted();
  }
  const double a = IntoOneTurn(*start, kFullTurnDegrees);
  const double s = IntoOneTurn(*sweep, kFullTurnDegrees);
  // a + s may exceed a full turn, which cosine and sine accept: start 270 with sweep 180 ends at
  // 450, the same place as 90. For centre (0, 0), radius 2, start 0 and sweep 90 the end is (0,
  // 2).
  AddArc(target,
         {.start = OnCircle(c, *radius, a / kDegreesPerRadian),
          .mid = OnCircle(c, *radius, (a + s / 2) / kDegreesPerRadian),
          .end = OnCircle(c, *radius, (a + s) / kDegreesPerRadian),
          .center = c,
          .radius = *radius,
          .startAngle = a,
          .sweepAngle = s},
         *width);
  return ReadStatus::Accepted();
}

// The angle of p seen from the centre, in radians, through acos where the point lies nearer the
// horizontal and asin where it lies nearer the vertical.
double AngleOf(Point p, Point center, double radius) {
  if (radius == 0) {
    return 0;
  }
  const double dx = p.x - center.x;
  const double dy = p.y - center.y;
  if (std::fabs(dy) < std::fabs(dx)) {
    // acos gives 0 to pi and cannot tell above from below, so a point below the centre takes the
    // negative angle. The clamp keeps a quotient that rounding pushed past 1 from giving NaN.
    const double angle = std::acos(std::clamp(dx / radius, -1.0, 1.0));
    return p.y < center.y ? -angle : angle;
  }
  // asin covers the right half, so a point left of the centre is mirrored across the vertical. For
  // (-1, -2) around (0, 0) it gives -1.107 and the result is 4.249, about 243.4 degrees. Results
  // can be negative or above pi; the caller folds them into one turn.
  const double angle = std::asin(std::clamp(dy / radius, -1.0, 1.0));
  return p.x < center.x ? std::numbers::pi - angle : angle;
}

// The points are centre, start and end, in that order, and the arc runs counter-clockwise. Around
// (0, 0), from (1, 0) to (0, 1) sweeps 90 degrees; with the two swapped, 0 - pi/2 folds to 3 pi /
// 2 and the sweep is 270.
ReadStatus ReadTriplePointArc(const FieldReader& fields,
                              const GraphicCodes& codes,
                              GraphicTarget& target) {
  std::array<Point, 3> points;
  std::size_t from = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto point =
        fields.Point("(pt", from, codes.threePointMissing[i], codes.threePointMalformed[i]);
    if (!point) {
      return point.error();
    }
    points[i] = point->point;
    from = point->end;
  }
  const auto width = fields.Length("(width", codes.threePointWidthMissing, codes.widthRunsToEnd);
  if (!width) {
    return width.error();
  }
  const auto [c, p1, p2] = points;
  // The two points need not be equally far from the centre. Taking the larger distance keeps the
  // quotients in AngleOf within 1, apart from rounding.
  const double radius =
      std::max(std::hypot(p1.x - c.x, p1.y - c.y), std::hypot(p2.x - c.x, p2.y - c.y));
  // Has to come before the sweep is computed, since equal points would give a sweep of 0 instead
  // of a full circle.
  if (std::fabs(p1.x - p2.x) < kCoincidentPoints && std::fabs(p1.y - p2.y) < kCoincidentPoints) {
    AddCircle(target, c, radius, *width);
    return ReadStatus::Accepted();
  }
  const double firstAngle = AngleOf(p1, c, radius);
  const double a = IntoOneTurn(firstAngle, kFullTurnRadians);
  const double s = IntoOneTurn(AngleOf(p2, c, radius) - firstAngle, kFullTurnRadians);
  // Start and end keep the file's coordinates; the middle is computed. The angles are folded again
  // after conversion because a value just below 2 pi can round to 360 degrees, outside the range
  // ArcShape keeps.
  AddArc(target,
         {.start = p1,
          .mid = OnCircle(c, radius, a + s / 2),
          .end = p2,
          .center = c,
          .radius = radius,
          .startAngle = IntoOneTurn(a * kDegreesPerRadian, kFullTurnDegrees),
          .sweepAngle = IntoOneTurn(s * kDegreesPerRadian, kFullTurnDegrees)},
         *width);
  return ReadStatus::Accepted();
}

ReadStatus ReadPoly(const FieldReader& fields, const GraphicCodes& codes, GraphicTarget& target) {
  Poly poly;
  poly.key = target.key;
  std::size_t at = fields.Find("(pt");
  if (at == kNotFound) {
    return fields.FailMissing(codes.polyPointMissing);
  }
  for (; at != kNotFound; at = fields.Find("(pt", at)) {
    // Tested before the point is read, so exactly kMaxPolyPoints points pass and the next one
    // fails at its own keyword.
    if (poly.points.size() == kMaxPolyPoints) {
      return fields.FailAt(codes.polyTooManyPoints, at);
    }
    // The 3 is the length of "(pt". The end that comes back is where the next search starts, so
    // the loop moves past this point.
    const auto point = fields.PointAt(at, 3, codes.polyPointMalformed);
    if (!point) {
      return point.error();
    }
    poly.points.push_back(point->point);
    at = point->end;
  }
  // Runs after the loop, so a malformed point leaves the box unchanged, and before poly is moved
  // from.
  if (target.box != nullptr) {
    for (const Point& point : poly.points) {
      target.box->Include(point.x, point.y);
    }
  }
  target.items.polys.push_back(std::move(poly));
  return ReadStatus::Accepted();
}

// What attrs and texts share after their strings: point, justify, style, flags and rotation.
struct LabelPlacement {
  double x = 0;
  double y = 0;
  Justification justify = Justification::LowerLeft;
  int textStyle = kNoIndex;
  bool visible = false;
  bool flipped = false;
  double rotation = 0;
};

// Attributes and texts take the same placement fields.
template <class Label>
void Place(Label& label, const LabelPlacement& placement) {
  label.x = placement.x;
  label.y = placement.y;
  label.rotation = placement.rotation;
  label.visible = placement.visible;
  label.flipped = placement.flipped;
  label.justify = placement.justify;
  label.textStyle = placement.textStyle;
}

// The caller reads the point, since ReadText also needs its end to find the string; without one
// the label sits at (0, 0). The text style is required, the other fields have defaults.
FieldResult<LabelPlacement> ReadPlacement(const FieldReader& fields,
                                          std::optional<PointField> point,
                                          const LabelCodes& codes,
                                          bool visibleByDefault,
                                          StyleUses& styles) {
  LabelPlacement placement;
  if (point) {
    placement.x = point->point.x;
    placement.y = point->point.y;
  }
  // The result fails when the value has no ")", while the optional inside it is empty when the
  // keyword is absent, which keeps LowerLeft. An unclosed value and an unknown word share one
  // code.
  const auto justify = fields.Value("(justify", kOptionalField, codes.justifyUnknown);
  if (!justify) {
    return std::unexpected(justify.error());
  }
  if (*justify) {
    const std::optional<Justification> code = JustificationFromWord(**justify);
    if (!code) {
      return std::unexpected(fields.FailAt(codes.justifyUnknown, fields.Find("(justify")));
    }
    placement.justify = *code;
  }
  const auto style = ReadTextStyleRef(fields, styles, codes.styleMissing, codes.styleMalformed,
                                      codes.styleUnknown);
  if (!style) {
    return std::unexpected(style.error());
  }
  placement.textStyle = *style;
  // An absent or different word leaves the default: False alone hides a label that is visible by
  // default, True alone shows one that is not.
  placement.visible = visibleByDefault ? !fields.IsFollowedBy("(isVisible", "False")
                                       : fields.IsFollowedBy("(isVisible", "True");
  placement.flipped = fields.IsFollowedBy("(isFlipped", "True");
  // The word alone: hand-edited files write "rotation 90" without its parenthesis.
  const auto rotation = fields.Number("rotation", kOptionalField, codes.rotationRunsToEnd);
  if (!rotation) {
    return std::unexpected(rotation.error());
  }
  placement.rotation = *rotation;
  return placement;
}

ReadStatus ReadAttr(const FieldReader& fields,
                    const GraphicRules& rules,
                    StyleUses& styles,
                    GraphicTarget& target) {
  const LabelCodes& codes = rules.codes.attr;
  const auto name = fields.QuotedFrom(0, codes.firstStringNotQuoted, codes.firstStringNotQuoted);
  if (!name) {
    return name.error();
  }
  const auto value =
      fields.QuotedFrom(name->End(), codes.secondStringNotQuoted, codes.secondStringNotQuoted);
  if (!value) {
    return value.error();
  }
  const auto point = fields.OptionalPoint("(pt", 0, codes.pointMalformed);
  if (!point) {
    return point.error();
  }
  const auto placement = ReadPlacement(fields, *point, codes, rules.attrVisibleByDefault, styles);
  if (!placement) {
    return placement.error();
  }
  Attr attr;
  attr.key = target.key;
  attr.name = name->value;
  attr.value = value->value;
  Place(attr, *placement);
  target.items.attrs.push_back(std::move(attr));
  return ReadStatus::Accepted();
}

ReadStatus ReadText(const FieldReader& fields,
                    const GraphicRules& rules,
                    StyleUses& styles,
                    GraphicTarget& target) {
  const LabelCodes& codes = rules.codes.text;
  const auto point = fields.OptionalPoint("(pt", 0, codes.pointMalformed);
  if (!point) {
    return point.error();
  }
  // With a point, the string is looked for behind it, so a string in front of the point is not
  // taken as the text.
  const std::size_t afterPoint = *point ? (*point)->end : 0;
  const auto string =
      fields.QuotedFrom(afterPoint, codes.firstStringNotQuoted, codes.firstStringNotQuoted);
  if (!string) {
    return string.error();
  }
  const auto placement = ReadPlacement(fields, *point, codes, true, styles);
  if (!placement) {
    return placement.error();
  }
  Text text;
  text.key = target.key;
  text.text = string->value;
  Place(text, *placement);
  target.items.texts.push_back(std::move(text));
  return ReadStatus::Accepted();
}

}  // namespace

// The provisional numbers of the labels from starts on are indices into styles: with styles {7, 4,
// 9}, number 2 becomes 9. No bound is checked, so each number must be below styles.size(). A label
// may be resolved just once, because a second run would take the 9 for an index.
void GraphicItemLists::ResolveStyles(const std::vector<int>& styles) {
  for (Attr& attr : std::span(attrs).subspan(starts.attrs)) {
    attr.textStyle = styles[static_cast<std::size_t>(attr.textStyle)];
  }
  for (Text& text : std::span(texts).subspan(starts.texts)) {
    text.textStyle = styles[static_cast<std::size_t>(text.textStyle)];
  }
}

// Minimum and maximum are updated independently, so one point can set both. A NaN coordinate
// changes nothing, because std::min and std::max return their first argument when the comparison
// is false.
void Box::Include(double x, double y) {
  minX = std::min(minX, x);
  minY = std::min(minY, y);
  maxX = std::max(maxX, x);
  maxY = std::max(maxY, y);
}

std::optional<GraphicKind> ClassifyGraphic(std::string_view item, const GraphicRules& rules) {
  if (IsListOf(item, "line")) {
    return GraphicKind::Line;
  }
  if (IsListOf(item, "arc")) {
    return GraphicKind::Arc;
  }
  if (IsListOf(item, "triplePointArc")) {
    return GraphicKind::TriplePointArc;
  }
  if (IsListOf(item, rules.polyKeyword)) {
    return GraphicKind::Poly;
  }
  if (IsListOf(item, "attr")) {
    return GraphicKind::Attr;
  }
  if (IsListOf(item, "text")) {
    return GraphicKind::Text;
  }
  return std::nullopt;
}

// The kind is not checked against the text again, so it must be the one ClassifyGraphic gave for
// this item.
ReadStatus ReadGraphic(GraphicKind kind,
                       const FieldReader& fields,
                       const GraphicRules& rules,
                       const ParseContext& context,
                       GraphicTarget& target) {
  switch (kind) {
    case GraphicKind::Line:
      return ReadLine(fields, rules.codes, target);
    case GraphicKind::Arc:
      return ReadArc(fields, rules.codes, target);
    case GraphicKind::TriplePointArc:
      return ReadTriplePointArc(fields, rules.codes, target);
    case GraphicKind::Poly:
      return ReadPoly(fields, rules.codes, target);
    case GraphicKind::Attr:
      return ReadAttr(fields, rules, context.styles, target);
    case GraphicKind::Text:
      return ReadText(fields, rules, context.styles, target);
  }
  return ReadStatus::Accepted();
}

std::optional<Justification> JustificationFromWord(std::string_view word) {
  static constexpr std::array<std::string_view, 9> kWords{"LowerLeft", "LowerCenter", "LowerRight",
                                                          "Left",      "Center",      "Right",
                                                          "UpperLeft", "UpperCenter", "UpperRight"};
  // A prefix is enough, so blanks before the ")" do no harm, and no word here begins with another,
  // so at most one fits. The code is the position counted from 1: "Center" at index 4 becomes 5.
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    if (word.starts_with(kWords[i])) {
      return static_cast<Justification>(i + 1);
    }
  }
  return std::nullopt;
}

FieldResult<int> ReadTextStyleRef(const FieldReader& fields,
                                  StyleUses& styles,
                                  int missingCode,
                                  int malformedCode,
                                  int unknownCode) {
  return ReadTextStyleRef(fields, fields.Find("(textStyleRef"), styles, missingCode, malformedCode,
                          unknownCode);
}

FieldResult<int> ReadTextStyleRef(const FieldReader& fields,
                                  std::size_t at,
                                  StyleUses& styles,
                                  int missingCode,
                                  int malformedCode,
                                  int unknownCode) {
  static constexpr std::string_view kKeyword = "(textStyleRef";
  if (at == kNotFound) {
    return std::unexpected(fields.FailMissing(missingCode));
  }
  const auto name = fields.QuotedFrom(at + kKeyword.size(), malformedCode, malformedCode);
  if (!name) {
    return std::unexpected(name.error());
  }
  // FailAt is called just for its stop, which gives Use the keyword's place in the text to go with
  // unknownCode.
  return styles.Use(StyleKind::Text, name->value, unknownCode, fields.FailAt(unknownCode, at).stop);
}

}  // namespace lorventa
