#pragma once
// Helpers of every window: where text enters or leaves Qt (UTF-8 texts
// and file names, CR LF line breaks of message texts), and window measures in
// twips.
#include <QString>
#include <string>
#include <string_view>

#include "platform/codepage/qtext.h"

namespace wb {

using platform::LineFeeds;
using platform::Q;
using platform::Utf8;

// Window sizes and positions given in twips: 15 twips are one pixel,
// rounded to the nearest pixel.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int Px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

}  // namespace wb
