// A Canvas that draws nothing and remembers every call, so that tests can check the exact
// coordinates the chart asks for.
#pragma once

#include "chart/canvas.h"

#include <QImage>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

// Turns drawing requests into plain values that a test can inspect. RecordingCanvas fills a
// CanvasCall with the kind and arguments of a request and appends it to the public list, so the
// order of drawing is kept as well as the numbers. Fields that a kind does not use stay at their
// defaults. Position and size are held apart from the list: SetBounds changes both, while SetLeft,
// SetTop and Resize change only the stored numbers.
struct CanvasCall {
    enum class Kind { Clear, SetBounds, DrawLine, SetFontSize, SetTextPosition, DrawText };
    Kind kind = Kind::Clear;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;         ///< DrawLine: the ends of the line
    Colour colour = 0;                            ///< DrawLine
    float x = 0, y = 0;                           ///< SetTextPosition: the corner of the next text
    float points = 0;                             ///< SetFontSize
    int left = 0, top = 0, width = 0, height = 0; ///< SetBounds
    std::string text;                             ///< DrawText

    // Compares all fields, the floats exactly. Unused fields hold the same defaults on both sides,
    // so they never make two equal calls differ.
    bool operator==(const CanvasCall&) const = default;
};

// Clear is recorded like the rest and does not empty the list. A second drawing therefore appends
// to the first, and a test that counts calls needs a fresh canvas.
class RecordingCanvas final : public Canvas {
  public:
    using Kind = CanvasCall::Kind;

    void Clear() override { Record(Call(Kind::Clear)); }
    void SetBounds(int left, int top, int width, int height) override {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
        CanvasCall call = Call(Kind::SetBounds);
        call.left = left;
        call.top = top;
        call.width = width;
        call.height = height;
        Record(std::move(call));
    }
    // Scrolling adds no call; a test reads its result through Left() and Top().
    void SetLeft(int left) override { left_ = left; }
    void SetTop(int top) override { top_ = top; }
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override {
        CanvasCall call = Call(Kind::DrawLine);
        call.x1 = x1;
        call.y1 = y1;
        call.x2 = x2;
        call.y2 = y2;
        call.colour = colour;
        Record(std::move(call));
    }
    void SetFontSize(float points) override {
        CanvasCall call = Call(Kind::SetFontSize);
        call.points = points;
        Record(std::move(call));
    }
    void SetTextPosition(float x, float y) override {
        CanvasCall call = Call(Kind::SetTextPosition);
        call.x = x;
        call.y = y;
        Record(std::move(call));
    }
    void DrawText(std::string_view text) override {
        CanvasCall call = Call(Kind::DrawText);
        call.text = text;
        Record(std::move(call));
    }

    // Nothing is painted, so the image is a null one. It is static because the returned reference
    // must outlive the call.
    const QImage& Bitmap() override {
        static const QImage empty;
        return empty;
    }

    /// The calls of one kind, in order.
    std::vector<CanvasCall> Of(Kind kind) const {
        std::vector<CanvasCall> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [kind](const CanvasCall& call) { return call.kind == kind; });
        return found;
    }

    /// Sets the size as a previous drawing would have, without recording a call.
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    std::vector<CanvasCall> calls;

  private:
    static CanvasCall Call(Kind kind) {
        CanvasCall call;
        call.kind = kind;
        return call;
    }
    void Record(CanvasCall call) { calls.push_back(std::move(call)); }

    int left_ = 0;
    int top_ = 0;
    // The size is 1 by 1 until SetBounds or Resize changes it.
    int width_ = 1;
    int height_ = 1;
};

} // namespace kelvo
