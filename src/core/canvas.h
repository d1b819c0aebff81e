// The drawing surfaces the simulation paints on: the scene image, the two pulse charts and the
// off-screen bitmap each frame is composed on. The window layer implements them over Qt images;
// the trace tool and the tests implement them in plain C++.
//
// Coordinates are integer pixels of the surface, x to the right, y downward. Rectangle and
// Ellipse take the corners of a bounding box whose right and bottom edges are exclusive;
// LineTo leaves out its end point and leaves the pen there.
#pragma once

#include <cstdint>
#include <memory>

namespace sonicle2 {

struct Color {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clAqua{0, 255, 255};
inline constexpr Color clBlue{0, 0, 255};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void setPenWidth(int width) = 0;
    virtual void setPenColor(Color color) = 0;
    virtual void setBrushColor(Color color) = 0;  // a solid fill in this colour
    virtual void setBrushClear() = 0;             // no fill
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
};

// The bitmap one frame is composed on. A new one has a solid brush.
class FrameBitmap : public Canvas {
  public:
    virtual void setHeight(int height) = 0;
    virtual void setWidth(int width) = 0;
};

// The three images of the main window and the means to compose a frame off-screen.
class Display {
  public:
    virtual ~Display() = default;
    virtual Canvas& wykres1() = 0;  // the 600 x 360 scene
    virtual Canvas& wykres2() = 0;  // the 60 x 480 emitted-pulse chart
    virtual Canvas& wykres3() = 0;  // the 60 x 480 received-pulse chart

    // A new, empty off-screen bitmap. A display that shows no scene (the headless trace) returns
    // null, and the frame then composes nothing: positions, counts, the charts and the arrival
    // step are the same either way.
    virtual std::unique_ptr<FrameBitmap> newFrameBitmap() = 0;

    // Copies the whole bitmap onto the scene with its top-left corner at (x, y).
    virtual void drawOnScene(int x, int y, FrameBitmap& bitmap) = 0;
};

}  // namespace sonicle2
