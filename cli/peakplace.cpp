#include "cli/peakplace.h"

namespace kelvo {

namespace {

// A canvas of height 0 that only notes the line drawn on it: the line runs from the bottom
// edge, y 0, up to y −height.
class PeakProbe final : public Canvas {
  public:
    void Clear() override {}
    void SetBounds(int, int, int, int) override {}
    void SetLeft(int) override {}
    void SetTop(int) override {}
    int Left() const override { return 0; }
    int Top() const override { return 0; }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void DrawLine(float x1, float, float, float y2, Colour) override {
        place.x = x1;
        place.height = 0.0F - y2; // 0 − (0 − y) is y exactly, and +0 for y = 0
    }
    void SetFontSize(float) override {}
    void SetTextPosition(float, float) override {}
    void DrawText(std::string_view) override {}
    const QImage& Bitmap() override { return image_; }

    PeakPlace place;

  private:
    QImage image_;
};

} // namespace

PeakPlace PlacePeak(const PeakStyle& style, float r, float v) {
    PeakProbe probe;
    DrawPeak(probe, style, r, v, {});
    return probe.place;
}

} // namespace kelvo
