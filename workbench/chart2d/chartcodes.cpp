#include "workbench/chart2d/chartcodes.h"

namespace wb::chartcodes {

using chart2d::Anchor;
using chart2d::Border;
using chart2d::LinePattern;
using chart2d::NumberPlace;
using chart2d::Placement;
using chart2d::Symbol;

namespace {

struct PatternRow {
    int code;
    LinePattern pattern;
};
constexpr PatternRow kPatterns[] = {
    {1, LinePattern::None}, {2, LinePattern::Solid},    {3, LinePattern::Dash},
    {4, LinePattern::Dot},  {5, LinePattern::LongDash}, {7, LinePattern::DashDot},
};

}  // namespace

LinePattern Pattern(int code) {
    for (const PatternRow& r : kPatterns)
        if (r.code == code) return r.pattern;
    return LinePattern::Solid;
}

int PatternCode(LinePattern p) {
    for (const PatternRow& r : kPatterns)
        if (r.pattern == p) return r.code;
    return 2;
}

Symbol Shape(int code) {
    if (code < 1 || code > 16) return Symbol::None;
    return static_cast<Symbol>(code - 1);
}

int ShapeCode(Symbol s) { return static_cast<int>(s) + 1; }

Symbol PointStyleEntry(int i) {
    if (i < 0 || i >= 15) return Symbol::None;
    return Shape(i + 2);
}

Anchor LabelAnchor(int code) {
    switch (code) {
        case 2:
            return Anchor::East;
        case 16:
            return Anchor::NorthEast;
        case 32:
            return Anchor::SouthEast;
        default:
            return Anchor::Center;
    }
}

Border BorderType(int code) {
    switch (code) {
        case 0:
            return Border::None;
        case 1:
            return Border::Raised;
        case 9:
            return Border::Double;
        default:
            return Border::Plain;
    }
}

NumberPlace NumberPosition(int code) {
    return code == 1 ? NumberPlace::AtAxis : code == 3 ? NumberPlace::AtMax : NumberPlace::AtMin;
}

Placement Crossing(int code) {
    return code == 1 ? Placement::Zero : code == 3 ? Placement::Max : Placement::Min;
}

}  // namespace wb::chartcodes
