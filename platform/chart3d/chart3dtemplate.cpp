/*
 * Turns a ChartStyle into text with one key=value line per setting, and such text back into a
 * ChartStyle. A single table, built by Fields on first use, drives both directions: TemplateText
 * runs its getters in order, and ParseTemplate looks up each key and runs the matching setter. A
 * new table entry is therefore written and demanded at once, and files without its key are
 * refused. Parsing works on a copy that replaces the caller's style only after the last check, so
 * a failure leaves the style as it was and puts the reason into error. SaveTemplate and
 * LoadTemplate add the file around this, in UTF-8.
 */
#include "platform/chart3d/chart3dtemplate.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/savefile/savefile.h"

namespace platform::chart3d {

namespace {

const QString kMagic = QStringLiteral("OSTREL-OC3");
// The first line must match magic and version exactly, so raising this number makes files written
// with the old one unreadable.
constexpr int kVersion = 1;

// A value has to stay on one line, because ParseTemplate splits at line feeds and cuts a trailing
// carriage return. The backslash itself is doubled, so that a typed backslash followed by the
// letter n stays distinct from an escaped line feed. An equals sign needs no escape, since the
// parser splits at the first one and no key contains one.
QString Escape(const QString& s) {
    QString r;
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            r += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\r'))
            r += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            r += QStringLiteral("\\n");
        else
            r += c;
    }
    return r;
}

// Reverses Escape and accepts only the three pairs Escape writes. On failure out holds the part
// decoded so far, so callers should pass a temporary, as Text does.
bool Unescape(const QString& s, QString& out) {
    out.clear();
    for (int k = 0; k < s.size(); ++k) {
        if (s[k] != QLatin1Char('\\')) {
            out += s[k];
            continue;
        }
        // Steps on to the character after the backslash. A value that ends in a single backslash
        // has none: for a two-character text with the backslash at index 1, k becomes 2 and the
        // text is refused.
        if (++k >= s.size()) return false;
        const QChar c = s[k];
        if (c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (c == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else
            return false;
    }
    return true;
}

// One stored setting: its key in the file, how it is written and how it is
// read back (false for a value that is not valid), and the German sentence
// that refuses a value, given the setting's German name (GermanName).
struct Field {
    QString key;
    std::function<QString(const ChartStyle&)> get;
    // The setters built below check the whole value before they write, so a refused value does not
    // touch its setting.
    std::function<bool(ChartStyle&, const QString&)> set;
    std::function<QString(const QString& name, const QString& value)> refusal;
};

// Shared by Double and Int, whose bounds convert to double exactly. Ten significant digits print
// 360 as 360 and 3.4e38 as 3.4e+38, for example: Blickhöhe (400) liegt nicht zwischen -360 und
// 360.
QString RangeRefusal(double lo, double hi, const QString& name, const QString& v) {
    return QStringLiteral("%1 (%2) liegt nicht zwischen %3 und %4.")
        .arg(name, v)
        .arg(lo, 0, 'g', 10)
        .arg(hi, 0, 'g', 10);
}

// The German name of a key: its parts named one by one.
QString GermanName(const QString& key) {
    static const QHash<QString, QString> whole = {
        {QStringLiteral("View.Elevation"), QStringLiteral("Blickhöhe")},
        {QStringLiteral("View.Rotation"), QStringLiteral("Drehung")},
        {QStringLiteral("View.Roll"), QStringLiteral("Neigung")},
        {QStringLiteral("View.Scale"), QStringLiteral("Maßstab")},
        {QStringLiteral("View.Zoom"), QStringLiteral("Zoom")},
        {QStringLiteral("View.PanX"), QStringLiteral("Verschiebung waagerecht")},
        {QStringLiteral("View.PanY"), QStringLiteral("Verschiebung senkrecht")},
        {QStringLiteral("Surface.Visible"), QStringLiteral("Fläche sichtbar")},
        {QStringLiteral("Surface.Shaded"), QStringLiteral("Schattierung")},
        {QStringLiteral("Surface.Transparent"), QStringLiteral("Transparenz")},
        {QStringLiteral("Surface.Contoured"), QStringLiteral("Höhenlinien")},
        {QStringLiteral("Surface.Zoned"), QStringLiteral("Farbzonen")},
        {QStringLiteral("Surface.Front"), QStringLiteral("Farbe der Oberseite")},
        {QStringLiteral("Surface.Back"), QStringLiteral("Farbe der Unterseite")},
        {QStringLiteral("Surface.ContourLevels"), QStringLiteral("Zahl der Höhenlinien")},
        {QStringLiteral("Ceiling.Contours"), QStringLiteral("Höhenlinien an der Decke")},
        {QStringLiteral("Ceiling.Zones"), QStringLiteral("Farbzonen an der Decke")},
        {QStringLiteral("Body.Solid"), QStringLiteral("Körper")},
        {QStringLiteral("Mesh.YLines"), QStringLiteral("y-Linien")},
        {QStringLiteral("Mesh.XLines"), QStringLiteral("x-Linien")},
        {QStringLiteral("Mesh.YStride"), QStringLiteral("Abstand der y-Linien")},
        {QStringLiteral("Mesh.XStride"), QStringLiteral("Abstand der x-Linien")},
        {QStringLiteral("Grid.Pattern"), QStringLiteral("Linienart des Gitters")},
        {QStringLiteral("Frame.Outer"), QStringLiteral("äußerer Rahmen")},
        {QStringLiteral("Frame.Area"), QStringLiteral("Rahmen der Zeichenfläche")},
        {QStringLiteral("Area.Left"), QStringLiteral("Linker Rand der Zeichenfläche")},
        {QStringLiteral("Area.Top"), QStringLiteral("Oberer Rand der Zeichenfläche")},
        {QStringLiteral("Area.Width"), QStringLiteral("Breite der Zeichenfläche")},
        {QStringLiteral("Area.Height"), QStringLiteral("Höhe der Zeichenfläche")},
        {QStringLiteral("Chart.Background"), QStringLiteral("Hintergrundfarbe")},
        {QStringLiteral("Chart.AxisText"), QStringLiteral("Farbe der Achsentexte")}};
    // Keys listed whole come first, because their names cannot be put together from parts. The
    // axis, header and footer keys are composed below instead, which saves an entry for each
    // combination.
    if (const auto it = whole.constFind(key); it != whole.constEnd()) return it.value();
    static const QHash<QString, QString> owner = {
        {QStringLiteral("X"), QStringLiteral("X-Achse")},
        {QStringLiteral("Y"), QStringLiteral("Y-Achse")},
        {QStringLiteral("Z"), QStringLiteral("Z-Achse")},
        {QStringLiteral("Header"), QStringLiteral("Kopftext")},
        {QStringLiteral("Footer"), QStringLiteral("Fußtext")}};
    static const QHash<QString, QString> part = {
        {QStringLiteral("Min"), QStringLiteral("Minimum")},
        {QStringLiteral("Max"), QStringLiteral("Maximum")},
        {QStringLiteral("Title"), QStringLiteral("Titel")},
        {QStringLiteral("GridA"), QStringLiteral("Gitter am Boden")},
        {QStringLiteral("GridB"), QStringLiteral("Gitter an der Wand")},
        {QStringLiteral("GridColor"), QStringLiteral("Gitterfarbe")},
        {QStringLiteral("Text"), QStringLiteral("Text")},
        {QStringLiteral("Foreground"), QStringLiteral("Textfarbe")},
        {QStringLiteral("Background"), QStringLiteral("Hintergrundfarbe")},
        {QStringLiteral("Border"), QStringLiteral("Rahmenart")},
        {QStringLiteral("Left"), QStringLiteral("Position waagerecht")},
        {QStringLiteral("Top"), QStringLiteral("Position senkrecht")},
        {QStringLiteral("Family"), QStringLiteral("Schriftart")},
        {QStringLiteral("Size"), QStringLiteral("Schriftgröße")},
        {QStringLiteral("Bold"), QStringLiteral("fette Schrift")},
        {QStringLiteral("Italic"), QStringLiteral("kursive Schrift")}};
    const QStringList k = key.split(QLatin1Char('.'));
    // The lookup falls back to the raw piece of the key. A new setting without a German name still
    // gives a usable message: View.Foo would read as Foo (View).
    const QString of = owner.value(k.value(0), k.value(0));
    // Three pieces mean a font setting. X.TitleFont.Size becomes Schriftgröße (Titel der X-Achse),
    // while Header.Font.Size gets no middle part and becomes Schriftgröße (Kopftext).
    if (k.size() == 3) {
        const QString font = k[1] == QLatin1String("TitleFont")   ? QStringLiteral("Titel der ")
                             : k[1] == QLatin1String("LabelFont") ? QStringLiteral("Zahlen der ")
                                                                  : QString();
        return QStringLiteral("%1 (%2%3)").arg(part.value(k[2], k[2]), font, of);
    }
    // Two pieces, as in X.Min, give Minimum (X-Achse). value(1) returns an empty string for a key
    // without a dot, where an index would run past the list.
    return QStringLiteral("%1 (%2)").arg(part.value(k.value(1), k.value(1)), of);
}

// ref returns a reference to the setting inside a given style, so one accessor serves for reading
// and writing. It takes a non-const style, which is why the getters cast const away; they only
// read through it. The same holds for the other builders below. Both bounds are allowed values.
template <class Ref>
Field Double(const QString& key, Ref ref, double lo, double hi) {
    return {
        key,
        [ref](const ChartStyle& s) {
            // Seventeen significant digits bring any double back to the identical value, at the
            // price of texts such as 0.10000000000000001 for 0.1. QString::number writes a point
            // as decimal separator whatever the locale.
            return QString::number(ref(const_cast<ChartStyle&>(s)), 'g', 17);
        },
        [ref, lo, hi](ChartStyle& s, const QString& v) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok || !std::isfinite(d) || d < lo || d > hi) return false;
            ref(s) = d;
            return true;
        },
        [lo, hi](const QString& name, const QString& v) { return RangeRefusal(lo, hi, name, v); }};
}

template <class Ref>
Field Int(const QString& key, Ref ref, int lo, int hi) {
    return {
        key,
        [ref](const ChartStyle& s) { return QString::number(ref(const_cast<ChartStyle&>(s))); },
        [ref, lo, hi](ChartStyle& s, const QString& v) {
            bool ok = false;
            const int d = v.toInt(&ok);
            // ok is false for text that is no whole number, such as 12.5, and for one too large
            // for an int. The range is checked only on a number that was really read.
            if (!ok || d < lo || d > hi) return false;
            ref(s) = d;
            return true;
        },
        [lo, hi](const QString& name, const QString& v) { return RangeRefusal(lo, hi, name, v); }};
}

template <class Ref>
Field Bool(const QString& key, Ref ref) {
    return {key,
            [ref](const ChartStyle& s) {
                return ref(const_cast<ChartStyle&>(s)) ? QStringLiteral("1") : QStringLiteral("0");
            },
            [ref](ChartStyle& s, const QString& v) {
                // Just the two texts the getter writes are accepted; true or an empty value is
                // refused.
                if (v != QLatin1String("0") && v != QLatin1String("1")) return false;
                ref(s) = v == QLatin1String("1");
                return true;
            },
            [](const QString& name, const QString& v) {
                return QStringLiteral("%1 (%2) ist weder 0 (aus) noch 1 (ein).").arg(name, v);
            }};
}

// Stored as #rrggbb. This form has no alpha channel, so a colour read back is opaque.
template <class Ref>
Field Colour(const QString& key, Ref ref) {
    return {
        key,
        [ref](const ChartStyle& s) { return ref(const_cast<ChartStyle&>(s)).name(QColor::HexRgb); },
        [ref](ChartStyle& s, const QString& v) {
            // QColor::fromString also understands names such as red and other lengths such as
            // #f00. Length and first character are checked beforehand, so only the written form
            // passes; a wrong digit, as in #12345g, is then caught by isValid.
            if (v.size() != 7 || !v.startsWith(QLatin1Char('#'))) return false;
            const QColor c = QColor::fromString(v);
            if (!c.isValid()) return false;
            ref(s) = c;
            return true;
        },
        [](const QString& name, const QString& v) {
            return QStringLiteral("%1 (%2) ist keine Farbe der Form #RRGGBB.").arg(name, v);
        }};
}

// The value is decoded into a temporary, because Unescape clears its output first and may fail
// halfway. An empty value is valid and gives an empty text. The refusal names only the setting and
// leaves the undecodable value out.
template <class Ref>
Field Text(const QString& key, Ref ref) {
    return {key, [ref](const ChartStyle& s) { return Escape(ref(const_cast<ChartStyle&>(s))); },
            [ref](ChartStyle& s, const QString& v) {
                QString t;
                if (!Unescape(v, t)) return false;
                ref(s) = t;
                return true;
            },
            [](const QString& name, const QString&) {
                return QStringLiteral("%1 ist nicht lesbar.").arg(name);
            }};
}

// Adds the four settings of one font under the given key prefix. Each accessor captures its own
// copy of ref, because the entries live on in the table long after this call has returned.
void AddFont(std::vector<Field>& f, const QString& key,
             std::function<TextStyle&(ChartStyle&)> ref) {
    f.push_back(Text(key + QStringLiteral(".Family"),
                     [ref](ChartStyle& s) -> QString& { return ref(s).Family; }));
    f.push_back(Double(
        key + QStringLiteral(".Size"), [ref](ChartStyle& s) -> double& { return ref(s).PointSize; },
        1, 200));
    f.push_back(
        Bool(key + QStringLiteral(".Bold"), [ref](ChartStyle& s) -> bool& { return ref(s).Bold; }));
    f.push_back(Bool(key + QStringLiteral(".Italic"),
                     [ref](ChartStyle& s) -> bool& { return ref(s).Italic; }));
}

// The member pointer selects the axis, so X, Y and Z share this code and always have the same
// keys. The helper a holds the pointer by value and is copied into each accessor; a capture by
// reference would dangle once this function returns.
void AddAxis(std::vector<Field>& f, const QString& key, AxisStyle ChartStyle::*axis) {
    auto a = [axis](ChartStyle& s) -> AxisStyle& { return s.*axis; };
    // Minimum and maximum are checked here only against their own bounds. That the minimum is
    // below the maximum can be judged only once both are read, so ParseTemplate does it at the
    // end.
    f.push_back(Double(
        key + QStringLiteral(".Min"), [a](ChartStyle& s) -> double& { return a(s).Min; }, -3.4e38,
        3.4e38));
    f.push_back(Double(
        key + QStringLiteral(".Max"), [a](ChartStyle& s) -> double& { return a(s).Max; }, -3.4e38,
        3.4e38));
    f.push_back(Text(key + QStringLiteral(".Title"),
                     [a](ChartStyle& s) -> QString& { return a(s).Title; }));
    // The prefix grows with each level: X, then X.TitleFont, then X.TitleFont.Size. GermanName
    // depends on these three pieces.
    AddFont(f, key + QStringLiteral(".TitleFont"),
            [a](ChartStyle& s) -> TextStyle& { return a(s).TitleFont; });
    AddFont(f, key + QStringLiteral(".LabelFont"),
            [a](ChartStyle& s) -> TextStyle& { return a(s).LabelFont; });
    f.push_back(
        Bool(key + QStringLiteral(".GridA"), [a](ChartStyle& s) -> bool& { return a(s).GridA; }));
    f.push_back(
        Bool(key + QStringLiteral(".GridB"), [a](ChartStyle& s) -> bool& { return a(s).GridB; }));
    f.push_back(Colour(key + QStringLiteral(".GridColor"),
                       [a](ChartStyle& s) -> QColor& { return a(s).GridColor; }));
}

// Does for the header and footer what AddAxis does for the axes, with the same capture by value.
// Its font keys have the fixed middle piece Font.
void AddBlock(std::vector<Field>& f, const QString& key, TextBlock ChartStyle::*blk) {
    auto b = [blk](ChartStyle& s) -> TextBlock& { return s.*blk; };
    f.push_back(
        Text(key + QStringLiteral(".Text"), [b](ChartStyle& s) -> QString& { return b(s).Text; }));
    AddFont(f, key + QStringLiteral(".Font"),
            [b](ChartStyle& s) -> TextStyle& { return b(s).Font; });
    f.push_back(Colour(key + QStringLiteral(".Foreground"),
                       [b](ChartStyle& s) -> QColor& { return b(s).Foreground; }));
    f.push_back(Colour(key + QStringLiteral(".Background"),
                       [b](ChartStyle& s) -> QColor& { return b(s).Background; }));
    f.push_back(Int(
        key + QStringLiteral(".Border"), [b](ChartStyle& s) -> int& { return b(s).Border; }, 0, 4));
    // The lower bound is -1 here but 0 for Top, so -1 must stay a value that can be stored for
    // Left.
    f.push_back(Int(
        key + QStringLiteral(".Left"), [b](ChartStyle& s) -> int& { return b(s).Left; }, -1, 1000));
    f.push_back(Int(
        key + QStringLiteral(".Top"), [b](ChartStyle& s) -> int& { return b(s).Top; }, 0, 1000));
}

const std::vector<Field>& Fields() {
    // The table is built once, on the first call, and shared from then on. Its order is the order
    // of the lines in a written file, and also the order in which ParseTemplate looks for missing
    // or refused settings.
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
// Builds an accessor without captures. The expression must go through s, the name of the lambda's
// parameter. The type T has to be that of the member itself, since the lambda returns a reference
// to it.
#define REF(T, expr) [](ChartStyle& s) -> T& { return expr; }
        f.push_back(
            Double(QStringLiteral("View.Elevation"), REF(double, s.View.Elevation), -360, 360));
        f.push_back(
            Double(QStringLiteral("View.Rotation"), REF(double, s.View.Rotation), -1e6, 1e6));
        f.push_back(Double(QStringLiteral("View.Roll"), REF(double, s.View.Roll), -360, 360));
        // The lower bound of 1e-4, here and for the zoom, keeps zero and negative factors out.
        f.push_back(Double(QStringLiteral("View.Scale"), REF(double, s.View.Scale), 1e-4, 1e4));
        f.push_back(Double(QStringLiteral("View.Zoom"), REF(double, s.View.Zoom), 1e-4, 1e4));
        f.push_back(Double(QStringLiteral("View.PanX"), REF(double, s.View.PanX), -1e6, 1e6));
        f.push_back(Double(QStringLiteral("View.PanY"), REF(double, s.View.PanY), -1e6, 1e6));
        f.push_back(Bool(QStringLiteral("Surface.Visible"), REF(bool, s.SurfaceVisible)));
        f.push_back(Bool(QStringLiteral("Surface.Shaded"), REF(bool, s.Shaded)));
        f.push_back(Bool(QStringLiteral("Surface.Transparent"), REF(bool, s.Transparent)));
        f.push_back(Bool(QStringLiteral("Surface.Contoured"), REF(bool, s.Contoured)));
        f.push_back(Bool(QStringLiteral("Surface.Zoned"), REF(bool, s.Zoned)));
        f.push_back(Colour(QStringLiteral("Surface.Front"), REF(QColor, s.Front)));
        f.push_back(Colour(QStringLiteral("Surface.Back"), REF(QColor, s.Back)));
        f.push_back(
            Int(QStringLiteral("Surface.ContourLevels"), REF(int, s.ContourLevels), 0, 1000));
        f.push_back(Bool(QStringLiteral("Ceiling.Contours"), REF(bool, s.CeilingContours)));
        f.push_back(Bool(QStringLiteral("Ceiling.Zones"), REF(bool, s.CeilingZones)));
        f.push_back(Bool(QStringLiteral("Body.Solid"), REF(bool, s.Solid)));
        f.push_back(Bool(QStringLiteral("Mesh.YLines"), REF(bool, s.YLines)));
        f.push_back(Bool(QStringLiteral("Mesh.XLines"), REF(bool, s.XLines)));
        f.push_back(Int(QStringLiteral("Mesh.YStride"), REF(int, s.YLineStride), 0, 1000));
        f.push_back(Int(QStringLiteral("Mesh.XStride"), REF(int, s.XLineStride), 0, 1000));
        AddAxis(f, QStringLiteral("X"), &ChartStyle::X);
        AddAxis(f, QStringLiteral("Y"), &ChartStyle::Y);
        AddAxis(f, QStringLiteral("Z"), &ChartStyle::Z);
        // This entry is written out by hand because it maps an enum to words, which none of the
        // builders does. The getter writes any pattern other than the dotted one as solid, so that
        // the file holds only the two words the setter knows.
        f.push_back({QStringLiteral("Grid.Pattern"),
                     [](const ChartStyle& s) {
                         return s.GridPattern == Qt::DotLine ? QStringLiteral("dotted")
                                                             : QStringLiteral("solid");
                     },
                     [](ChartStyle& s, const QString& v) {
                         if (v == QLatin1String("dotted"))
                             s.GridPattern = Qt::DotLine;
                         else if (v == QLatin1String("solid"))
                             s.GridPattern = Qt::SolidLine;
                         else
                             return false;
                         return true;
                     },
                     [](const QString& name, const QString& v) {
                         return QStringLiteral("%1 (%2) ist weder dotted noch solid.").arg(name, v);
                     }});
        f.push_back(Bool(QStringLiteral("Frame.Outer"), REF(bool, s.OuterFrame)));
        f.push_back(Bool(QStringLiteral("Frame.Area"), REF(bool, s.AreaFrame)));
        // What the window's bars reach: left and top 0..200, width 500..1200,
        // height 300..1000, and 200 more or less when an edge moves alone.
        f.push_back(Int(QStringLiteral("Area.Left"), REF(int, s.Area.Left), 0, 200));
        f.push_back(Int(QStringLiteral("Area.Top"), REF(int, s.Area.Top), 0, 200));
        f.push_back(Int(QStringLiteral("Area.Width"), REF(int, s.Area.Width), 300, 1400));
        f.push_back(Int(QStringLiteral("Area.Height"), REF(int, s.Area.Height), 100, 1200));
        f.push_back(Colour(QStringLiteral("Chart.Background"), REF(QColor, s.Background)));
        f.push_back(Colour(QStringLiteral("Chart.AxisText"), REF(QColor, s.AxisText)));
        // Header and footer come last, so their entries close the file.
        AddBlock(f, QStringLiteral("Header"), &ChartStyle::Header);
        AddBlock(f, QStringLiteral("Footer"), &ChartStyle::Footer);
#undef REF
        return f;
    }();
    return fields;
}

}  // namespace

// Writes the version line and then every table entry in table order, each ended by CR LF. A line
// looks like Surface.Visible=1. The same style gives the same text each time, since nothing but
// the style and the table goes in.
QString TemplateText(const ChartStyle& style) {
    QString t = kMagic + QLatin1Char(' ') + QString::number(kVersion) + QStringLiteral("\r\n");
    for (const Field& f : Fields())
        t += f.key + QLatin1Char('=') + f.get(style) + QStringLiteral("\r\n");
    return t;
}

bool ParseTemplate(const QString& text, ChartStyle& out, QString& error) {
    // Splitting at the line feed and cutting one carriage return accepts both kinds of line end.
    // The final line end leaves an empty last piece, which is dropped together with further blank
    // lines at the end. A blank line in the middle stays and is refused below as unreadable.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // The test for an empty list must come first, because first() may not be called on one. An
    // empty file ends here.
    if (lines.isEmpty() || lines.first() != kMagic + QLatin1Char(' ') + QString::number(kVersion)) {
        error = QStringLiteral("keine Diagrammvorlage dieser Version");
        return false;
    }
    QHash<QString, QString> values;
    for (int k = 1; k < lines.size(); ++k) {
        // The first equals sign separates key and value, so X.Title=a=b gives the title a=b. A
        // result of -1 means no sign at all and 0 an empty key; both are refused. The message uses
        // k + 1 because k counts from 0 and the reader's lines from 1.
        const int eq = lines[k].indexOf(QLatin1Char('='));
        if (eq <= 0) {
            error = QStringLiteral("Zeile %1 ist unlesbar").arg(k + 1);
            return false;
        }
        const QString key = lines[k].left(eq);
        // insert would silently replace the earlier value, so a repeated key is refused before it
        // gets there.
        if (values.contains(key)) {
            error = QStringLiteral("Eintrag %1 doppelt").arg(key);
            return false;
        }
        values.insert(key, lines[k].mid(eq + 1));
    }
    // Starts from the caller's style and not from a fresh one, so anything in it that has no table
    // entry keeps its value.
    ChartStyle s = out;
    for (const Field& f : Fields()) {
        // The loop follows the table, not the file: lines may stand in any order, and the first
        // fault in table order is the one reported.
        auto it = values.constFind(f.key);
        if (it == values.constEnd()) {
            error = QStringLiteral("%1 fehlt.").arg(GermanName(f.key));
            return false;
        }
        if (!f.set(s, it.value())) {
            error = f.refusal(GermanName(f.key), it.value());
            return false;
        }
        // Used keys are taken out, so whatever is left after the loop is a key the table does not
        // know. The iterator is not used again after this.
        values.erase(values.find(f.key));
    }
    if (!values.isEmpty()) {
        // QHash has no fixed order, so with several unknown keys any one of them may be named.
        error = QStringLiteral("unbekannter Eintrag %1").arg(values.constBegin().key());
        return false;
    }
    // Runs after the loop because it needs both ends of each axis. Equal ends are refused too: a
    // minimum of 5 with a maximum of 5 gives no range to draw.
    for (const auto& [name, axis] :
         {std::pair{"X", &s.X}, std::pair{"Y", &s.Y}, std::pair{"Z", &s.Z}})
        if (!(axis->Min < axis->Max)) {
            error =
                QStringLiteral("Minimum der %1-Achse (%2) ist nicht kleiner als ihr Maximum (%3).")
                    .arg(QLatin1String(name))
                    .arg(axis->Min, 0, 'g', 6)
                    .arg(axis->Max, 0, 'g', 6);
            return false;
        }
    // The only place where the caller's style changes, reached after every check has passed.
    out = s;
    return true;
}

// Success and error are those of WriteFileAtomic. The text is encoded as UTF-8 to match the
// decoding in LoadTemplate, so umlauts in titles come back intact.
bool SaveTemplate(const QString& path, const ChartStyle& style, QString& error) {
    return platform::WriteFileAtomic(path, TemplateText(style).toUtf8(), error);
}

bool LoadTemplate(const QString& path, ChartStyle& style, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    // A template holds a few kilobytes of settings; a file beyond 1 MiB is not
    // one and is not read into memory.
    constexpr qint64 kMaxTemplateBytes = qint64{1} << 20;
    // The size is asked before readAll, which would otherwise load the whole file. A file of
    // exactly 1048576 bytes is still read.
    if (f.size() > kMaxTemplateBytes) {
        error = QStringLiteral("Datei zu groß");
        return false;
    }
    // Bytes that are not valid UTF-8 become replacement characters instead of failing here; in a
    // key or a number they are then refused by ParseTemplate, in a title they remain visible.
    return ParseTemplate(QString::fromUtf8(f.readAll()), style, error);
}

}  // namespace platform::chart3d
