// Software raster: three pages of 32-bit pixels, drawn in the centred, y-up
// ScreenPoint frame. Everything here is ours; the window backends only show
// page 1 of a Raster.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Colour = uint32_t;  // 0x00RRGGBB, always opaque

constexpr Colour rgb(int r, int g, int b) {
    return (Colour(r & 255) << 16) | (Colour(g & 255) << 8) | Colour(b & 255);
}
constexpr Colour TRANSPARENT = 0xFF00FF;

// Origin at the screen centre, x to the right, y upward.
struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
constexpr ScreenPoint HIDDEN_POINT{-100000, -100000};

// (row, column), both from 1 at the top-left; cells are 8 x 14 pixels.
struct TextCell {
    int32_t row = 1;
    int32_t column = 1;
};

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Colour> pixels;  // row-major, top row first
};

enum class PutMode { Opaque, Transparent, Blend };

// The pixels of one page, row-major from the top-left. A page owns them,
// except while the window lends its own pixels for the shown page (see
// lendPagePixels): drawing then goes straight to the screen's memory and
// showing it costs no copy. Copies of a page always own their pixels.
class Page {
public:
    Page() = default;
    Page(const Page& other) : owned_(other.begin(), other.end()) {}
    Page& operator=(const Page& other);
    Colour* data() { return lent_ ? lent_ : owned_.data(); }
    const Colour* data() const { return lent_ ? lent_ : owned_.data(); }
    size_t size() const { return lent_ ? lentSize_ : owned_.size(); }
    bool empty() const { return size() == 0; }
    Colour& operator[](size_t i) { return data()[i]; }
    const Colour& operator[](size_t i) const { return data()[i]; }
    Colour* begin() { return data(); }
    Colour* end() { return data() + size(); }
    const Colour* begin() const { return data(); }
    const Colour* end() const { return data() + size(); }
    // n pixels of colour c, in memory of the page's own.
    void assign(size_t n, Colour c);
    bool operator==(const Page& other) const;
    bool lent() const { return lent_ != nullptr; }

    // Uses n pixels at `pixels` (not owned; the lender keeps them alive until
    // takeBack) with the page's present contents copied in, or takes the
    // pixels back into memory of its own.
    void borrow(Colour* pixels, size_t n);
    void takeBack();

private:
    std::vector<Colour> owned_;
    Colour* lent_ = nullptr;
    size_t lentSize_ = 0;
};

struct Raster {
    int32_t width = 0;
    int32_t height = 0;
    std::array<Page, 4> pages;  // 0..2 the video pages, 3 the interface layer
    int drawPage = 0;   // page that drawing goes to
    int shownPage = 0;  // page the window shows
    ScreenPoint lastPoint{};  // end of the last line, for drawLineTo
    // text output state
    Colour textForeground = 0xFFFFFF;
    Colour textBackground = 0x000000;
    TextCell textCursor{};
    int32_t textRows = 0;     // height div 14
    int32_t textColumns = 0;  // width div 8
    // flood fill bookkeeping: pixels filled by the current call carry the
    // current generation (kept here so that fills allocate nothing)
    std::vector<uint16_t> fillMarks;
    uint16_t fillGeneration = 0;
    // Red night light: every colour is turned red on black (redInkOf) as it
    // is drawn, so the page shown needs no pass of its own. See ink().
    bool redInk = false;
    // The interface (text, menus, panels) is enlarged this many times (1..3);
    // the sky is not. See beginInterface.
    int32_t interfaceScale = 1;
    struct FullScreen {
        bool active = false;  // drawing goes to the interface layer
        int32_t width = 0, height = 0, drawPage = 1, textRows = 0, textColumns = 0;
    } full;
    // The layer is left all transparent by endInterface, so the next
    // beginInterface need not clear it; a row of transparent pixels to
    // recognise empty rows at once.
    bool layerClean = false;
    std::vector<Colour> transparentRow;
};

// The page that holds the interface while it is drawn at a scale above 1.
constexpr int INTERFACE_PAGE = 3;

// --- pages -----------------------------------------------------------------
// Three pages (0, 1, 2) of width x height, all black; draw page 1, show
// page 1. Pages 0 and 2 take their memory when first selected or copied.
// Selecting a page that does not exist is ignored.
void openRaster(Raster& r, int32_t width, int32_t height);
void selectDrawPage(Raster& r, int page);
void selectShownPage(Raster& r, int page);
void clearPage(Raster& r, Colour background = 0);  // clears the drawing page
void copyPage(Raster& r, int from, int to);
// The window lends its pixels (width x height, rows `width` pixels apart) to
// page `page`, which keeps what it held; nullptr gives them back. False, with
// nothing changed, when the sizes do not match.
bool lendPagePixels(Raster& r, int page, Colour* pixels, int32_t width, int32_t height);
// Red on black for the eyes at night: a colour becomes (L, 0, 0) with L the
// larger of its red and its luminance (0.30 R + 0.59 G + 0.11 B), so
// brightness keeps its order, faint grey stays visible and a colour already
// red is left as it is (turning red twice changes nothing).
constexpr Colour redInkOf(Colour c) {
    const uint32_t red = (c >> 16) & 255u, green = (c >> 8) & 255u, blue = c & 255u;
    const uint32_t luma = (77u * red + 150u * green + 29u * blue) >> 8;
    return (luma > red ? luma : red) << 16;
}
// The colour drawing writes for c: c itself, or with the red night light on
// its red ink. The key colour TRANSPARENT stays what it is, since it marks
// what is not drawn. Every drawing operation here passes its colour through
// this; code that writes pixels itself must do the same (or turnRed what it
// wrote), and compare what it reads with ink(r, c), not c.
inline Colour ink(const Raster& r, Colour c) { return r.redInk && c != TRANSPARENT ? redInkOf(c) : c; }
// n pixels turned to their red ink in place (four at a time where the
// processor can).
void turnRed(Colour* px, size_t n);
// The three pages turned red whole: when the night light comes on, what
// they hold was drawn in colour.
void turnPagesRed(Raster& r);

// --- the interface at a scale ---------------------------------------------
// At interfaceScale k above 1, beginInterface makes the raster a screen of
// (width div k) x (height div k) pixels, all FF00FF, with its own text grid:
// every drawing operation and text cell works there unchanged. endInterface
// puts each pixel drawn since as a k x k block on the page that was being
// drawn (FF00FF left out, so the sky stays at full resolution around the
// text) and makes the raster the full screen again. At scale 1 both do
// nothing, and everything is drawn on the screen itself. Calls do not nest.
void beginInterface(Raster& r);
void endInterface(Raster& r);
// The window shows the full screen: what the interface has drawn so far is
// put on it first; resumeInterface goes back to an empty layer.
bool suspendInterface(Raster& r);
void resumeInterface(Raster& r, bool wasActive);
// The interface layer's pixel (from its top-left) under the screen pixel
// (column, row from the top-left), on a width x height screen at scale k.
void interfacePixel(int32_t width, int32_t height, int32_t k, int32_t column, int32_t row, int32_t& x,
                    int32_t& y);
// The other way: the first screen pixel (column, row from the top-left) that
// the interface pixel (x, y from its top-left) covers; it covers k x k.
void screenPixelOfInterface(int32_t width, int32_t height, int32_t k, int32_t x, int32_t y, int32_t& column,
                            int32_t& row);

// --- pixel mapping ---------------------------------------------------------
// Pixel column/row (from the top-left) of a ScreenPoint.
inline int32_t pixelColumn(const Raster& r, int32_t x) { return x + r.width / 2; }
inline int32_t pixelRow(const Raster& r, int32_t y) { return r.height - 1 - (y + r.height / 2); }

// --- drawing on the drawing page (clipped at the screen edges) --------------
void setPixel(Raster& r, ScreenPoint p, Colour c);
Colour getPixel(const Raster& r, ScreenPoint p);  // 0 outside the screen
// pattern: 16-bit on/off mask, most significant bit first (FFFF solid, AAAA,
// 1111, 8888); the pattern restarts at the first point of every line.
void drawLine(Raster& r, ScreenPoint a, ScreenPoint b, Colour c, uint16_t pattern = 0xFFFF);
// Continues from the end of the last line drawn (or the last point set), with
// the pattern restarting there.
void drawLineTo(Raster& r, ScreenPoint b, Colour c, uint16_t pattern = 0xFFFF);
void drawBox(Raster& r, ScreenPoint a, ScreenPoint b, Colour c);  // outline, any two corners
void fillBox(Raster& r, ScreenPoint a, ScreenPoint b, Colour c);
// aspect = vertical radius / horizontal radius; below 1 the horizontal
// radius is `radius`, above 1 the vertical one is.
void drawCircle(Raster& r, ScreenPoint centre, int32_t radius, Colour c, float aspect = 1.0f);
// Arc counter-clockwise (y up) from startAngle to endAngle, radians from +x.
void drawArc(Raster& r, ScreenPoint centre, int32_t radius, Colour c, float startAngle,
             float endAngle, float aspect = 1.0f);
// Fills the 4-connected region around seed that does not hold `border`
// (pass border == fill to fill up to the fill colour itself). Pixels already
// in the fill colour do not stop a fill bounded by another colour. No
// recursion: a scanline fill with an explicit stack.
void floodFill(Raster& r, ScreenPoint seed, Colour fill, Colour border);

// --- images ----------------------------------------------------------------
Image createImage(int32_t width, int32_t height, Colour fill = 0);
// Copies the screen rectangle between the two corners (inclusive) of the
// drawing page into img (resized to fit); parts off the screen are black. A
// rectangle of more than 2^26 pixels leaves img empty.
void copyToImage(const Raster& r, ScreenPoint a, ScreenPoint b, Image& img);
// Puts img with its top-left pixel at topLeft. Transparent and Blend skip
// FF00FF pixels; Blend mixes d + (alpha + 1) * (s - d) / 256 per channel,
// the division truncating toward zero; alpha is clamped to 0..255.
void putImage(Raster& r, const Image& img, ScreenPoint topLeft, PutMode mode = PutMode::Opaque,
              int alpha = 255);
// The Blend mode of putImage on n pixels in a row: each of `over` that is
// not FF00FF mixed onto the one of `dst` beside it, with the same alpha.
void blendPixels(Colour* dst, const Colour* over, size_t n, int alpha);
// Uncompressed 24-bit BMP: width at byte 18, height at 22, pixels from the
// offset at byte 10 (54 in the program's files), bottom row first, rows padded
// to 4 bytes. False, with img left as it was, on a missing, malformed,
// truncated or absurd file; never reads outside the buffer.
bool loadBmp(const std::string& path, Image& img);
bool decodeBmp(const uint8_t* data, size_t size, Image& img);
// Writes img as an uncompressed 24-bit BMP; false on failure.
bool saveBmp(const std::string& path, const Image& img);
// Writes the shown page as PNG (libpng); false on failure.
bool saveShownPagePng(const Raster& r, const std::string& path);
// Writes img as an 8-bit RGB PNG, quickly compressed; false on failure.
bool saveImagePng(const Image& img, const std::string& path);

// --- text grid ---------------------------------------------------------------
void setTextColour(Raster& r, Colour foreground);
void setTextColours(Raster& r, Colour foreground, Colour background);
void moveTextCursor(Raster& r, int32_t row, int32_t column);
// Prints at the text cursor, painting whole cells; the cursor moves on.
void printText(Raster& r, std::string_view text);
void printAt(Raster& r, int32_t row, int32_t column, std::string_view text);
// NumberTemplate formatting ("###.##", "+##.#", ...), "%" on overflow.
std::string formatTemplate(std::string_view tmpl, double value);

// Typed text: printable ASCII and the Slovak letters as UTF-8 (the form the
// keyboard gives them), each shown as its base letter with a mark above.
enum class LetterMark : int32_t { None, Acute, Caron, Circumflex, Diaeresis };
// The character at text[i]: its length in bytes with its base letter and
// mark, or 0 for a byte that is neither ASCII 32..126 nor a Slovak letter.
size_t typedCharacter(std::string_view text, size_t i, char& base, LetterMark& mark);
size_t typedCells(std::string_view text);  // cells the characters take
// The key of a Unicode code point: its UTF-8 bytes when it is a Slovak
// letter, else empty (the browser hands letters over as code points).
std::string typedLetterOfCodePoint(int32_t codePoint);
// The strokes of a mark in colour c; a is the mark's anchor (markAnchor),
// shifted moves it a pixel right (over the stem of a small l or d).
void drawLetterMark(Raster& r, ScreenPoint a, LetterMark mark, bool shifted, Colour c);
// The anchor of the marks of cell (row, column) in centred coordinates: 3
// pixels right of and 2 below the cell's top-left pixel.
ScreenPoint markAnchor(int32_t row, int32_t column, int32_t screenWidth, int32_t screenHeight);
// Prints typed text from (row, column), one cell per character, marks in the
// text foreground colour; bytes that are no character are skipped.
void printTyped(Raster& r, int32_t row, int32_t column, std::string_view text);
// A marked text (a ',' before a letter puts an acute over it, a '.' a caron)
// from cell (row, column) on a screenWidth x screenHeight screen, the marks'
// strokes in (red, green, blue).
void drawMarkedText(Raster& r, std::string_view text, int32_t row, int32_t column,
                    int32_t screenWidth, int32_t screenHeight, int32_t red, int32_t green,
                    int32_t blue);
void printTemplateAt(Raster& r, int32_t row, int32_t column, std::string_view tmpl, double value);
// Plain numbers: an integer with a leading blank when not negative; a single
// rounded to 7 significant digits, trailing zeros and point dropped, in
// exponent form below 1e-4 and from 1e7 on, with no leading blank (a readout
// that wants one adds it).
std::string formatPlainInteger(int64_t value);
std::string formatPlainSingle(float value);
// 8x14 glyph rows of a printable ASCII character (bit 7 = leftmost pixel).
const uint8_t* glyphRows(unsigned char c);
