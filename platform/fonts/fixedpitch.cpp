/*
 * Finds a font for text lined up with blanks by measuring candidates with HasFixedPitch, from the
 * family asked for to the installed ones.
 */
#include "platform/fonts/fixedpitch.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace platform {

bool HasFixedPitch(const QFont& f) {
    static const QString probe = QStringLiteral("iW0.ßM");
    const QFontMetricsF m(f);
    // The narrow 'i' gives the width that the other characters must match.
    const qreal w = m.horizontalAdvance(probe.front());
    if (!(w > 0)) return false;
    for (const QChar c : probe) {
        // A character without a glyph in the face or its fallbacks.
        if (!m.inFont(c)) return false;
        // The tolerance is relative: at a width of 10, a deviation up to 0.01 passes as rounding.
        if (std::abs(m.horizontalAdvance(c) - w) > 1e-3 * w) return false;
    }
    return true;
}

namespace {

QFont AtSize(QFont f, int pointSize) {
    if (pointSize > 0) f.setPointSize(pointSize);
    return f;
}

}  // namespace

QFont FixedPitchFont(const QString& family, int pointSize) {
    const QFont asked = AtSize(QFont(family), pointSize);
    if (HasFixedPitch(asked)) return asked;
    const QFont system = AtSize(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointSize);
    if (HasFixedPitch(system)) return system;
    for (const QString& name : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(name)) continue;
        const QFont f = AtSize(QFont(name), pointSize);
        if (HasFixedPitch(f)) return f;
    }
    // With no fixed-pitch face installed, the system's font is returned all the same, so columns
    // may not line up.
    return system;
}

}  // namespace platform
