#pragma once
// Whether a font sets every character of a text at one advance width, as
// lists lined up with blanks need; measured, whatever the face claims.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace wbtest {

inline ::testing::AssertionResult EqualAdvances(const QFont& font, const QString& text) {
    const QFontMetricsF m(font);
    const qreal w = m.horizontalAdvance(QLatin1Char('M'));
    for (const QChar c : text) {
        const qreal a = m.horizontalAdvance(c);
        if (std::abs(a - w) > 1e-3 * w)
            return ::testing::AssertionFailure()
                   << QString(c).toStdString() << " is " << a << " wide, M " << w << " in "
                   << font.family().toStdString();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace wbtest
