// Where a painting put its ink: the first and last column of an image area holding a pixel the
// predicate takes as ink.
#pragma once

#include <QImage>
#include <QRect>
#include <utility>

namespace lcl_test {

// Absolute columns; {-1, -1} when the area holds no ink.
template <class IsInk>
std::pair<int, int> InkColumns(const QImage& image, const QRect& area, IsInk isInk) {
    std::pair<int, int> span{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (isInk(image.pixel(x, y))) {
                if (span.first < 0) span.first = x;
                span.second = x;
                break;
            }
        }
    }
    return span;
}

// Pixels darker than mid-grey: the ink of black text, antialiased or not.
inline std::pair<int, int> DarkColumns(const QImage& image, const QRect& area) {
    return InkColumns(image, area, [](QRgb pixel) { return qGray(pixel) < 128; });
}

}  // namespace lcl_test
