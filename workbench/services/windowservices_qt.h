#pragma once
// Helpers of every window: where text enters or leaves Qt (UTF-8 texts
// and file names, CR LF line breaks of message texts), and window measures in
// twips.
#include <QString>
#include <string>
#include <string_view>

#include "platform/codepage/qtext.h"

namespace wb {

using platform::Q;
using platform::Utf8;

// A text with CR LF line breaks as a text box shows it.
inline QString BoxText(const std::string& utf8) {
    QString t = Q(utf8);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Window sizes and positions given in twips: 15 twips are one pixel,
// rounded to the nearest pixel.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int Px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

}  // namespace wb
