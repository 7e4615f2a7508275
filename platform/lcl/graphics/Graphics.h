// Colours, fonts, brushes, rectangles and text styles of the drawing events, as the forms'
// cell-drawing handlers use them.
#pragma once

#include <cstdint>

namespace lcl {

// A colour as 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor RGBToColor(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) |
           (static_cast<TColor>(blue) << 16);
}
constexpr uint8_t Red(TColor color) {
    return color & 0xFF;
}
constexpr uint8_t Green(TColor color) {
    return (color >> 8) & 0xFF;
}
constexpr uint8_t Blue(TColor color) {
    return (color >> 16) & 0xFF;
}

constexpr TColor clBlack = RGBToColor(0, 0, 0);
constexpr TColor clWhite = RGBToColor(0xFF, 0xFF, 0xFF);
constexpr TColor clRed = RGBToColor(0xFF, 0, 0);
constexpr TColor clGreen = RGBToColor(0, 0x80, 0);
constexpr TColor clBlue = RGBToColor(0, 0, 0xFF);
constexpr TColor clNavy = RGBToColor(0, 0, 0x80);
constexpr TColor clYellow = RGBToColor(0xFF, 0xFF, 0);
constexpr TColor clSilver = RGBToColor(0xC0, 0xC0, 0xC0);
constexpr TColor clGray = RGBToColor(0x80, 0x80, 0x80);

// Horizontal alignment; the values are those of the column layouts (0 left, 1 right, 2 centre).
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TTextLayout : int { tlTop = 0, tlCenter = 1, tlBottom = 2 };

// A rectangle; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TFont {
    TColor Color = clBlack;
    uint8_t CharSet = 0;  // kept for the settings; Qt fonts need none
};

struct TBrush {
    TColor Color = clWhite;
};

// How TCanvas::TextRect places a text in its rectangle.
struct TTextStyle {
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool WordBreak = false;
    bool Clipping = true;
    bool Opaque = false;  // fill the text's background with the brush
};

}  // namespace lcl
