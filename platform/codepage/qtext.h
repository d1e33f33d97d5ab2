#pragma once
// The windows' one way between the program's UTF-8 texts and Qt's strings.
// Files change code page in their readers and writers (common/codepage.h),
// never here.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string Utf8(const QString& s) { return s.toStdString(); }

// Line breaks as Qt shows them: CR LF and a lone CR become LF.
inline QString LineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Line breaks as the charts keep them in their texts (header, titles,
// labels): LF becomes CR. LineFeeds turns them back.
inline QString ChartLineBreaks(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

}  // namespace platform
