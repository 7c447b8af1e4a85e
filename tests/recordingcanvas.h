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

struct CanvasCall {
    enum class Kind { Clear, SetBounds, DrawLine, SetFontSize, SetTextPosition, DrawText };
    Kind kind = Kind::Clear;
    float a = 0, b = 0, c = 0, d = 0; ///< line ends, text position, font size or bounds
    Colour colour = 0;
    std::string text;
};

class RecordingCanvas final : public Canvas {
  public:
    using Kind = CanvasCall::Kind;

    void Clear() override { Record(Kind::Clear); }
    void SetBounds(int left, int top, int width, int height) override {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
        Record(Kind::SetBounds, static_cast<float>(left), static_cast<float>(top),
               static_cast<float>(width), static_cast<float>(height));
    }
    void SetLeft(int left) override { left_ = left; }
    void SetTop(int top) override { top_ = top; }
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override {
        Record(Kind::DrawLine, x1, y1, x2, y2, colour);
    }
    void SetFontSize(float points) override { Record(Kind::SetFontSize, points); }
    void SetTextPosition(float x, float y) override { Record(Kind::SetTextPosition, x, y); }
    void DrawText(std::string_view text) override {
        Record(Kind::DrawText, 0, 0, 0, 0, 0, std::string(text));
    }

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
    void Record(Kind kind, float a = 0, float b = 0, float c = 0, float d = 0, Colour colour = 0,
                std::string text = {}) {
        CanvasCall call;
        call.kind = kind;
        call.a = a;
        call.b = b;
        call.c = c;
        call.d = d;
        call.colour = colour;
        call.text = std::move(text);
        calls.push_back(std::move(call));
    }

    int left_ = 0;
    int top_ = 0;
    int width_ = 1;
    int height_ = 1;
};

} // namespace kelvo
