/*
 * Turns file patterns and "text|pattern" dialog filters into what Qt's dialogs and regular
 * expressions take; both routes cut pattern lists apart with splitPatterns, at semicolons and
 * white space.
 */
#include "filepatterns.h"

#include <QRegularExpression>

namespace platform {

namespace {
QStringList splitPatterns(const QString& pattern) {
    static const QRegularExpression sep(QStringLiteral("[;\\s]+"));
    return pattern.split(sep, Qt::SkipEmptyParts);
}
}  // namespace

bool MatchesPatternNoCase(const QString& name, const QString& pattern) {
    for (const QString& p : splitPatterns(pattern)) {
        // Taken literally, "*.*" would miss names without a point, such as "README".
        if (p == QLatin1String("*.*") || p == QLatin1String("*")) return true;
        // The converted expression is anchored at both ends: "*.Z05" finds "bank.z05" but not
        // "bank.z05.bak".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch()) return true;
    }
    return false;
}

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // The parts go in pairs; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const int open = text.indexOf(QLatin1Char('('));
        // Qt reads the patterns from the parentheses, so the text's own give way to those built
        // below.
        if (open >= 0) text = text.left(open).trimmed();
        QStringList globs;
        for (const QString& p : splitPatterns(parts[i + 1]))
            globs << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        out << QStringLiteral("%1 (%2)").arg(text, globs.join(QLatin1Char(' ')));
    }
    // A filter without '|' forms no pair and goes to Qt unchanged.
    if (out.isEmpty() && !filter.isEmpty()) out << filter;
    return out;
}

QString DefaultSuffix(const QString& defaultExt) {
    QString s = defaultExt;
    while (s.startsWith(QLatin1Char('*')) || s.startsWith(QLatin1Char('.'))) s.remove(0, 1);
    return s;
}

}  // namespace platform
