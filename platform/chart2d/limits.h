#pragma once
// The settings of a chart that the design windows offer and a template may
// bring, each with its German name and the one range that applies to it.
// The windows' controls, the check of a template and the reader of the text
// form all take their ranges from here.
#include <QString>

namespace chart2d {

struct Limit {
    const char* name;
    double lo, hi;
    bool Holds(double v) const { return v >= lo && v <= hi; }
};

inline constexpr Limit kFontSize{"Schriftgröße", 1, 200};
inline constexpr Limit kFrameWidth{"Rahmenbreite", 1, 10};
inline constexpr Limit kFrameKind{"Rahmenart", 0, 3};
inline constexpr Limit kLinePattern{"Linienart", 0, 5};
inline constexpr Limit kLineWidth{"Linienbreite", 1, 5};
inline constexpr Limit kSymbol{"Punktsymbol", 0, 15};
inline constexpr Limit kSymbolSize{"Punktgröße", 0, 20};
inline constexpr Limit kGridPattern{"Linienart des Gitters", 0, 5};
inline constexpr Limit kCrossing{"Achsenursprung", 0, 2};
inline constexpr Limit kNumberPlace{"Lage der Achsziffern", 0, 2};
inline constexpr Limit kLegendOrientation{"Ausrichtung der Legende", 0, 1};
inline constexpr Limit kTagGroup{"Kurvengruppe", 0, 1};
inline constexpr Limit kTagSeries{"Kurvennummer", 0, 100000};
inline constexpr Limit kTagPoint{"Punktnummer", 0, 100000000};
inline constexpr Limit kTagOffset{"Abstand", -1500, 1500};
inline constexpr Limit kTagAnchor{"Lage zum Punkt", 0, 8};
inline constexpr Limit kTagRotation{"Drehung", -360, 360};
// Canvas pixels. The chart-area bars set left and top 0..200, width
// 500..1200 and height 300..1000; moving the left or top edge keeps the
// opposite edge, so the size may run 200 beyond.
inline constexpr Limit kAreaLeft{"Linker Rand der Zeichenfläche", 0, 200};
inline constexpr Limit kAreaTop{"Oberer Rand der Zeichenfläche", 0, 200};
inline constexpr Limit kAreaWidth{"Breite der Zeichenfläche", 300, 1400};
inline constexpr Limit kAreaHeight{"Höhe der Zeichenfläche", 100, 1200};
inline constexpr Limit kMargin{"Randbreite", 0, 200};
inline constexpr Limit kPosition{"Position", 0, 1500};

// The setting's name with what it belongs to: "Rahmenbreite (Legende)", or
// "Rahmenbreite" when of is empty.
inline QString NameOf(const Limit& l, const QString& of = {}) {
    QString what = QString::fromUtf8(l.name);
    if (!of.isEmpty()) what += QStringLiteral(" (%1)").arg(of);
    return what;
}

// "Rahmenbreite (Legende) (100) liegt nicht zwischen 1 und 10."
inline QString OutOfRange(const Limit& l, double v, const QString& of = {}) {
    return QStringLiteral("%1 (%2) liegt nicht zwischen %3 und %4.")
        .arg(NameOf(l, of))
        .arg(v, 0, 'g', 6)
        .arg(l.lo, 0, 'g', 10)
        .arg(l.hi, 0, 'g', 10);
}

}  // namespace chart2d
