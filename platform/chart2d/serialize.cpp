/*
 * Turns a chart model into JSON text and back. ToText builds the tree from the Write overloads and
 * small value helpers; FromText walks the same tree with a Reader, which checks type and range of
 * fields and remembers the first fault. Reading goes on after a fault with harmless defaults, so
 * the result is judged once at the end, and the caller's model is replaced only if no fault was
 * found. Field names are spelled out on both sides and a missing field is a fault, so a field
 * added to one side must be added to the other.
 */
#include "serialize.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "platform/chart2d/limits.h"

namespace chart2d {

namespace {

// Goes into the root's "format" field; FromText compares it before it looks at the version or the
// content.
constexpr const char* kFormat = "ostrel-chart2d";

// JSON has no notation for infinity or NaN, so such values are written as 0 and the field remains
// a number for the reader. kMissing is finite (1e308) and passes unchanged, which keeps gaps in a
// line.
QJsonValue Num(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(0.0); }
// HexArgb keeps the alpha channel: a transparent white becomes "#00ffffff". Without alpha,
// transparent backgrounds would come back opaque.
QString Col(const QColor& c) { return c.name(QColor::HexArgb); }
QJsonArray Pt(QPointF p) { return {Num(p.x()), Num(p.y())}; }

// Enumerations are stored as their numbers, here and in the other overloads. The order of the
// enumerators is therefore part of the text form: a new one belongs at the end, with the upper
// limit in limits.h raised to match.
QJsonObject Write(const SeriesStyle& s) {
    return {{"pattern", static_cast<int>(s.pattern)},
            {"lineColor", Col(s.lineColor)},
            {"lineWidth", s.lineWidth},
            {"symbol", static_cast<int>(s.symbol)},
            {"symbolColor", Col(s.symbolColor)},
            {"symbolSize", s.symbolSize}};
}

// Points are written as one flat list, x and y in turn: (1, 2) and (3, 4) become [1, 2, 3, 4].
// ReadSeries relies on this pairing.
QJsonObject Write(const Series& s) {
    QJsonArray pts;
    for (const QPointF& p : s.points) {
        pts.append(Num(p.x()));
        pts.append(Num(p.y()));
    }
    return {
        {"points", pts}, {"visible", s.visible}, {"legend", s.legend}, {"style", Write(s.style)}};
}

QJsonObject Write(const TextBox& t) {
    return {{"text", t.text},
            {"visible", t.visible},
            {"font", t.font.toString()},
            {"color", Col(t.color)},
            {"background", Col(t.background)},
            {"border", static_cast<int>(t.border)},
            {"borderWidth", t.borderWidth},
            {"pos", Pt(t.pos)}};
}

// Both ways of placing a label are written, point indices and coordinate, whichever toPoint
// selects, because the reader demands all of them.
QJsonObject Write(const Label& l) {
    return {{"text", l.text},
            {"visible", l.visible},
            {"toPoint", l.toPoint},
            {"group", l.group},
            {"series", l.series},
            {"point", l.point},
            {"coordinate", Pt(l.coordinate)},
            {"offset", l.offset},
            {"anchor", static_cast<int>(l.anchor)},
            {"rotation", l.rotation},
            {"font", l.font.toString()},
            {"color", Col(l.color)},
            {"background", Col(l.background)},
            {"border", static_cast<int>(l.border)},
            {"borderWidth", l.borderWidth}};
}

// The step is written even when automatic is set, since ReadSpacing requires both fields.
QJsonObject Write(const Spacing& s) {
    return {{"automatic", s.automatic}, {"value", Num(s.value)}};
}

QJsonObject Write(const Axis& a) {
    return {{"visible", a.visible},
            {"min", Num(a.min)},
            {"max", Num(a.max)},
            {"logarithmic", a.logarithmic},
            {"title", a.title},
            {"titleVertical", a.titleVertical},
            {"numbersVertical", a.numbersVertical},
            {"titleFont", a.titleFont.toString()},
            {"numberFont", a.numberFont.toString()},
            {"color", Col(a.color)},
            {"gridPattern", static_cast<int>(a.gridPattern)},
            {"gridColor", Col(a.gridColor)},
            {"grid", Write(a.grid)},
            {"tick", Write(a.tick)},
            {"number", Write(a.number)},
            {"crossing", static_cast<int>(a.crossing)},
            {"numbers", static_cast<int>(a.numbers)}};
}

// Reads fields of one object; the first fault is kept.
class Reader {
public:
    // Empty means no fault so far, so a fault must never be reported with an empty text.
    QString error;
    bool ok() const { return error.isEmpty(); }
    // Later faults are often mere consequences of the first one, such as the fields of an object
    // that was missing, so they don't replace it.
    void Fail(const QString& what) {
        if (error.isEmpty()) error = what;
    }

    // A missing key gives an undefined value, which the typed readers below leave alone because it
    // is already reported. A key holding null is not undefined and fails their type test instead.
    QJsonValue Get(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) Fail(QStringLiteral("Feld \"%1\" fehlt").arg(key));
        return v;
    }
    // Only true and false count; a number such as 1 is a fault. After a fault the result is false.
    bool Bool(const QJsonObject& o, const char* key) {
        const QJsonValue v = Get(o, key);
        if (!v.isUndefined() && !v.isBool())
            Fail(QStringLiteral("\"%1\" ist kein Wahrheitswert").arg(key));
        return v.toBool();
    }
    // A number in quotes is a fault, not converted. After a fault with the type the result is 0.
    double Double(const QJsonObject& o, const char* key) {
        const QJsonValue v = Get(o, key);
        if (!v.isUndefined() && (!v.isDouble() || !std::isfinite(v.toDouble())))
            Fail(QStringLiteral("\"%1\" ist keine Zahl").arg(key));
        return v.toDouble();
    }
    // A whole number within the value's one range, named in German.
    int Int(const QJsonObject& o, const char* key, const Limit& l, const QString& of = {}) {
        // The range is tested before the fraction. For a line width (1 to 5), 7 is reported as out
        // of range, while 2.5 lies in range but differs from its floor 2 and is reported as not
        // whole.
        const double d = Double(o, key);
        if (ok() && !l.Holds(d)) Fail(OutOfRange(l, d, of));
        if (ok() && d != std::floor(d))
            Fail(QStringLiteral("%1 (%2) ist keine ganze Zahl.").arg(NameOf(l, of)).arg(d));
        // Once any fault is known, even one from an earlier field, the lower limit is returned.
        // Callers cast the result straight to an enumeration, so it has to stay within range on
        // failure too.
        return ok() ? static_cast<int>(d) : static_cast<int>(l.lo);
    }
    QString Str(const QJsonObject& o, const char* key) {
        const QJsonValue v = Get(o, key);
        if (!v.isUndefined() && !v.isString())
            Fail(QStringLiteral("\"%1\" ist kein Text").arg(key));
        return v.toString();
    }
    // QColor parses the text, so colour names such as "red" are accepted besides the hexadecimal
    // form ToText writes. An empty or unknown text gives an invalid colour and a fault.
    QColor Color(const QJsonObject& o, const char* key) {
        const QColor c(Str(o, key));
        if (ok() && !c.isValid()) Fail(QStringLiteral("\"%1\" ist keine Farbe").arg(key));
        return c;
    }
    // A font with its size (points, or pixels at 96 dpi) in the one range.
    QFont Font(const QJsonObject& o, const char* key, const QString& of) {
        QFont f;
        const QString s = Str(o, key);
        if (ok() && !f.fromString(s)) Fail(QStringLiteral("\"%1\" ist keine Schrift").arg(key));
        if (ok()) {
            // In Qt's font text the second and third fields are the size in points and in pixels,
            // the unused one being -1. A font set to 16 pixels counts as 16 * 0.75 = 12 points. If
            // neither is positive, the size stays at 0 or below and fails the range; a field that
            // is absent reads as 0.
            const QStringList parts = s.split(QLatin1Char(','));
            const double points = parts.value(1).toDouble(), pixels = parts.value(2).toDouble();
            const double size = points > 0 ? points : pixels > 0 ? pixels * 0.75 : points;
            if (!kFontSize.Holds(size)) Fail(OutOfRange(kFontSize, size, of));
        }
        return f;
    }
    // After a fault this is an empty object, so callers can pass the result straight on to the
    // next reader.
    QJsonObject Obj(const QJsonObject& o, const char* key) {
        const QJsonValue v = Get(o, key);
        if (!v.isUndefined() && !v.isObject())
            Fail(QStringLiteral("\"%1\" ist kein Objekt").arg(key));
        return v.toObject();
    }
    QJsonArray Arr(const QJsonObject& o, const char* key) {
        const QJsonValue v = Get(o, key);
        if (!v.isUndefined() && !v.isArray())
            Fail(QStringLiteral("\"%1\" ist keine Liste").arg(key));
        return v.toArray();
    }
    // Exactly two numbers are required. The elements are only read when no fault is known;
    // otherwise the point is (0, 0).
    QPointF Point(const QJsonObject& o, const char* key) {
        const QJsonArray a = Arr(o, key);
        if (ok() && (a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()))
            Fail(QStringLiteral("\"%1\" ist kein Punkt").arg(key));
        return ok() ? QPointF(a[0].toDouble(), a[1].toDouble()) : QPointF();
    }

    // The of text names the owner in range messages, for instance "Linienbreite (Kurve 2)". Fields
    // are read in a fixed order, which decides the fault that is reported when there are several.
    SeriesStyle Style(const QJsonObject& o, const QString& of) {
        SeriesStyle s;
        s.pattern = static_cast<LinePattern>(Int(o, "pattern", kLinePattern, of));
        s.lineColor = Color(o, "lineColor");
        s.lineWidth = Int(o, "lineWidth", kLineWidth, of);
        s.symbol = static_cast<Symbol>(Int(o, "symbol", kSymbol, of));
        s.symbolColor = Color(o, "symbolColor");
        s.symbolSize = Int(o, "symbolSize", kSymbolSize, of);
        return s;
    }
    Series ReadSeries(const QJsonObject& o, const QString& of) {
        Series s;
        const QJsonArray pts = Arr(o, "points");
        // The list must split into x/y pairs: six numbers give three points, five are a fault.
        if (pts.size() % 2 != 0) Fail(QStringLiteral("ungerade Zahl von Koordinaten"));
        s.points.reserve(static_cast<size_t>(pts.size() / 2));
        // Testing ok() in the condition ends the loop at the first bad coordinate. The pair that
        // caused it is still appended, which does no harm because FromText then drops the whole
        // model.
        for (qsizetype i = 0; ok() && i + 1 < pts.size(); i += 2) {
            if (!pts[i].isDouble() || !pts[i + 1].isDouble())
                Fail(QStringLiteral("Koordinate ist keine Zahl"));
            s.points.emplace_back(pts[i].toDouble(), pts[i + 1].toDouble());
        }
        s.visible = Bool(o, "visible");
        s.legend = Str(o, "legend");
        s.style = Style(Obj(o, "style"), of);
        return s;
    }
    TextBox Text(const QJsonObject& o, const QString& of) {
        TextBox t;
        t.text = Str(o, "text");
        t.visible = Bool(o, "visible");
        t.font = Font(o, "font", of);
        t.color = Color(o, "color");
        t.background = Color(o, "background");
        t.border = static_cast<Border>(Int(o, "border", kFrameKind, of));
        t.borderWidth = Int(o, "borderWidth", kFrameWidth, of);
        t.pos = Point(o, "pos");
        return t;
    }
    Label ReadLabel(const QJsonObject& o, const QString& of) {
        Label l;
        l.text = Str(o, "text");
        l.visible = Bool(o, "visible");
        l.toPoint = Bool(o, "toPoint");
        l.group = Int(o, "group", kTagGroup, of);
        l.series = Int(o, "series", kTagSeries, of);
        l.point = Int(o, "point", kTagPoint, of);
        l.coordinate = Point(o, "coordinate");
        l.offset = Int(o, "offset", kTagOffset, of);
        l.anchor = static_cast<Anchor>(Int(o, "anchor", kTagAnchor, of));
        l.rotation = Int(o, "rotation", kTagRotation, of);
        l.font = Font(o, "font", of);
        l.color = Color(o, "color");
        l.background = Color(o, "background");
        l.border = static_cast<Border>(Int(o, "border", kFrameKind, of));
        l.borderWidth = Int(o, "borderWidth", kFrameWidth, of);
        return l;
    }
    // The step has no range of its own, only a finite number is asked for. Whether it is too fine
    // depends on the span of the axis, which SpacingDrawable judges.
    Spacing ReadSpacing(const QJsonObject& o) {
        Spacing s;
        s.automatic = Bool(o, "automatic");
        s.value = Double(o, "value");
        return s;
    }
    // The name goes into the messages for fonts and number fields, so a bad title size on the x
    // axis is reported for "Titel der X-Achse".
    Axis ReadAxis(const QJsonObject& o, const QString& name) {
        Axis a;
        a.visible = Bool(o, "visible");
        a.min = Double(o, "min");
        a.max = Double(o, "max");
        a.logarithmic = Bool(o, "logarithmic");
        a.title = Str(o, "title");
        a.titleVertical = Bool(o, "titleVertical");
        a.numbersVertical = Bool(o, "numbersVertical");
        a.titleFont = Font(o, "titleFont", QStringLiteral("Titel der %1").arg(name));
        a.numberFont = Font(o, "numberFont", QStringLiteral("Zahlen der %1").arg(name));
        a.color = Color(o, "color");
        a.gridPattern = static_cast<LinePattern>(Int(o, "gridPattern", kGridPattern, name));
        a.gridColor = Color(o, "gridColor");
        a.grid = ReadSpacing(Obj(o, "grid"));
        a.tick = ReadSpacing(Obj(o, "tick"));
        a.number = ReadSpacing(Obj(o, "number"));
        a.crossing = static_cast<Placement>(Int(o, "crossing", kCrossing, name));
        a.numbers = static_cast<NumberPlace>(Int(o, "numbers", kNumberPlace, name));
        // The limits must differ as well as ascend: 5 to 5 is refused just like 5 to 3.
        if (ok() && !(a.min < a.max)) Fail(QStringLiteral("Achsengrenzen nicht aufsteigend"));
        return a;
    }
};

// Corner and size, not two corners; FromText reads the four numbers back in this order.
QJsonArray Rect(const QRectF& r) {
    return {Num(r.x()), Num(r.y()), Num(r.width()), Num(r.height())};
}

}  // namespace

// Each group is written as a bare list of its series, without an object around it, and the two
// lists keep their order because the reader tells the groups apart by position.
QByteArray ToText(const ChartModel& m) {
    QJsonArray groups;
    for (const Group& g : m.groups) {
        QJsonArray series;
        for (const Series& s : g.series) series.append(Write(s));
        groups.append(series);
    }
    QJsonArray labels;
    for (const Label& l : m.labels) labels.append(Write(l));
    const Layout& ly = m.layout;
    const Margins& mg = ly.margins;
    // The canvas size is left out on purpose of the format: it describes the surface the chart is
    // shown on, and FromText keeps the one the target model already has.
    const QJsonObject layout{{"chartArea", Rect(ly.chartArea)},
                             {"margins", QJsonObject{{"autoLeft", mg.autoLeft},
                                                     {"autoRight", mg.autoRight},
                                                     {"autoTop", mg.autoTop},
                                                     {"autoBottom", mg.autoBottom},
                                                     {"left", Num(mg.left)},
                                                     {"right", Num(mg.right)},
                                                     {"top", Num(mg.top)},
                                                     {"bottom", Num(mg.bottom)}}},
                             {"outerBackground", Col(ly.outerBackground)},
                             {"chartAreaBackground", Col(ly.chartAreaBackground)},
                             {"plotBackground", Col(ly.plotBackground)},
                             {"outerBorder", static_cast<int>(ly.outerBorder)},
                             {"outerBorderWidth", ly.outerBorderWidth},
                             {"chartAreaBorder", static_cast<int>(ly.chartAreaBorder)},
                             {"plotBox", ly.plotBox}};
    const QJsonObject legend{{"visible", m.legend.visible},
                             {"pos", Pt(m.legend.pos)},
                             {"orientation", static_cast<int>(m.legend.orientation)},
                             {"font", m.legend.font.toString()},
                             {"color", Col(m.legend.color)},
                             {"background", Col(m.legend.background)},
                             {"border", static_cast<int>(m.legend.border)},
                             {"borderWidth", m.legend.borderWidth}};
    const QJsonObject root{
        {"format", kFormat},         {"version", kTextVersion},   {"groups", groups},
        {"header", Write(m.header)}, {"footer", Write(m.footer)}, {"legend", legend},
        {"labels", labels},          {"x", Write(m.x)},           {"y", Write(m.y)},
        {"y2", Write(m.y2)},         {"layout", layout}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Everything is read into a local model first, so on failure out is untouched and error holds the
// reason. Fields the reader doesn't ask for are ignored.
bool FromText(const QByteArray& text, ChartModel& out, QString& error) {
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("kein Diagrammfile: %1").arg(pe.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    Reader r;
    if (r.Str(root, "format") != QLatin1String(kFormat))
        r.Fail(QStringLiteral("kein Diagrammfile"));
    // A missing or non-numeric version converts to 0 and is refused here like one above
    // kTextVersion.
    if (r.ok() && !(root.value("version").toDouble() >= 1 &&
                    root.value("version").toDouble() <= kTextVersion))
        r.Fail(QStringLiteral("Version %1 wird nicht unterstützt")
                   .arg(root.value("version").toDouble()));
    ChartModel m;
    const QJsonArray groups = r.Arr(root, "groups");
    // The model holds a fixed array of two groups, and the loop below indexes both sides with the
    // same g.
    if (r.ok() && groups.size() != 2) r.Fail(QStringLiteral("zwei Gruppen erwartet"));
    for (int g = 0; r.ok() && g < 2; ++g) {
        // An entry that isn't a list converts to an empty one, so the inner loop has nothing to do
        // and the fault ends the outer loop.
        if (!groups[g].isArray()) r.Fail(QStringLiteral("Gruppe ist keine Liste"));
        for (const QJsonValue& v : groups[g].toArray()) {
            if (!r.ok()) break;
            if (!v.isObject()) r.Fail(QStringLiteral("Reihe ist kein Objekt"));
            // The size is taken before the new series is appended, so size + 1 is its number
            // counted from 1: with two curves already read, the next one is "Kurve 3" in messages.
            const auto& series = m.groups[static_cast<size_t>(g)].series;
            const QString of = g == 0 ? QStringLiteral("Kurve %1").arg(series.size() + 1)
                                      : QStringLiteral("Messpunkte %1").arg(series.size() + 1);
            m.groups[static_cast<size_t>(g)].series.push_back(r.ReadSeries(v.toObject(), of));
        }
    }
    // From here on there is no early exit: with a fault pending, the readers return defaults and
    // the first message stays.
    m.header = r.Text(r.Obj(root, "header"), QStringLiteral("Kopftext"));
    m.footer = r.Text(r.Obj(root, "footer"), QStringLiteral("Fußtext"));
    const QJsonObject lg = r.Obj(root, "legend");
    m.legend.visible = r.Bool(lg, "visible");
    m.legend.pos = r.Point(lg, "pos");
    const QString legend = QStringLiteral("Legende");
    // No owner is passed because the limit's own name already says "Legende".
    m.legend.orientation = static_cast<Orientation>(r.Int(lg, "orientation", kLegendOrientation));
    m.legend.font = r.Font(lg, "font", legend);
    m.legend.color = r.Color(lg, "color");
    m.legend.background = r.Color(lg, "background");
    m.legend.border = static_cast<Border>(r.Int(lg, "border", kFrameKind, legend));
    m.legend.borderWidth = r.Int(lg, "borderWidth", kFrameWidth, legend);
    for (const QJsonValue& v : r.Arr(root, "labels")) {
        if (!r.ok()) break;
        if (!v.isObject()) r.Fail(QStringLiteral("Beschriftung ist kein Objekt"));
        // Labels are numbered from 1 like the series, so a fault in the first one names
        // "Kurvenetikett 1".
        m.labels.push_back(
            r.ReadLabel(v.toObject(), QStringLiteral("Kurvenetikett %1").arg(m.labels.size() + 1)));
    }
    m.x = r.ReadAxis(r.Obj(root, "x"), QStringLiteral("X-Achse"));
    m.y = r.ReadAxis(r.Obj(root, "y"), QStringLiteral("Y-Achse"));
    m.y2 = r.ReadAxis(r.Obj(root, "y2"), QStringLiteral("2. Y-Achse"));
    const QJsonObject ly = r.Obj(root, "layout");
    const QJsonArray ca = r.Arr(ly, "chartArea");
    // The number of elements is tested before the elements themselves. A width or height of 0 is
    // refused along with negative ones, so the chart area has an extent.
    if (r.ok() && (ca.size() != 4 || !ca[2].isDouble() || ca[2].toDouble() <= 0 ||
                   !ca[3].isDouble() || ca[3].toDouble() <= 0))
        r.Fail(QStringLiteral("Zeichenfläche ungültig"));
    if (r.ok())
        m.layout.chartArea =
            QRectF(ca[0].toDouble(), ca[1].toDouble(), ca[2].toDouble(), ca[3].toDouble());
    const QJsonObject mg = r.Obj(ly, "margins");
    m.layout.margins.autoLeft = r.Bool(mg, "autoLeft");
    m.layout.margins.autoRight = r.Bool(mg, "autoRight");
    m.layout.margins.autoTop = r.Bool(mg, "autoTop");
    m.layout.margins.autoBottom = r.Bool(mg, "autoBottom");
    m.layout.margins.left = r.Double(mg, "left");
    m.layout.margins.right = r.Double(mg, "right");
    m.layout.margins.top = r.Double(mg, "top");
    m.layout.margins.bottom = r.Double(mg, "bottom");
    m.layout.outerBackground = r.Color(ly, "outerBackground");
    m.layout.chartAreaBackground = r.Color(ly, "chartAreaBackground");
    m.layout.plotBackground = r.Color(ly, "plotBackground");
    // Without an owner the message for a value of 7 is "Rahmenart (7) liegt nicht zwischen 0 und
    // 3."; the inner border below adds "(Zeichenfläche)" to tell the two apart.
    m.layout.outerBorder = static_cast<Border>(r.Int(ly, "outerBorder", kFrameKind));
    m.layout.outerBorderWidth = r.Int(ly, "outerBorderWidth", kFrameWidth);
    m.layout.chartAreaBorder = static_cast<Border>(
        r.Int(ly, "chartAreaBorder", kFrameKind, QStringLiteral("Zeichenfläche")));
    m.layout.plotBox = r.Bool(ly, "plotBox");
    // The one place where the faults collected above take effect; it has to stay ahead of the
    // assignment to out.
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    // Must come before the move, which overwrites the canvas size of out with the default of the
    // fresh model.
    m.layout.canvas = out.layout.canvas;
    out = std::move(m);
    // Removes a message left from an earlier call, so an empty error goes with success.
    error.clear();
    return true;
}

}  // namespace chart2d
