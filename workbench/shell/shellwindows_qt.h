#pragma once
// Helpers of the shell windows: where text enters or leaves Qt (Latin-1 file
// and state texts, native UTF-8 file names and folders, CR LF line breaks of
// message texts), and window measures in twips.
#include <QString>
#include <string>
#include <string_view>

#include "common/textfile.h"

namespace wb {

inline QString FromLatin1(std::string_view s) {
    return QString::fromStdString(common::Latin1ToUtf8(s));
}
inline std::string ToLatin1(const QString& s) { return common::Utf8ToLatin1(s.toStdString()); }

inline QString FromNative(const std::string& s) { return QString::fromStdString(s); }
inline std::string ToNative(const QString& s) { return s.toStdString(); }

// A text with CR LF line breaks as a text box shows it.
inline QString BoxText(const std::string& utf8) {
    QString t = QString::fromStdString(utf8);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// 15 twips are one pixel.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int Px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

}  // namespace wb
