#pragma once
// Window measures given in twips: 15 twips are one pixel.

namespace wb {

inline constexpr int kTwipsPerPixel = 15;

inline constexpr int Px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

}  // namespace wb
