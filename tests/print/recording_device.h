#pragma once
// A paint device of one printable area (576 x 756 points, 72 dots per inch, so device
// units are points) that records what is drawn on it: texts with their fonts and
// positions, rectangles and lines with their pen widths.
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

namespace quillary::print::testing {

struct DrawnText {
    QString text;
    // Positions come in 1/64 point steps, the painter's text grid.
    double x;    // left
    double top;  // baseline less the font's ascent: the print position's y
    double width;
    QFont font;
    double Right() const { return x + width; }
};

struct DrawnRect {
    QRectF rect;
    double pen;
};

struct DrawnLine {
    QLineF line;
    double pen;
};

struct Drawing {
    std::vector<DrawnText> texts;
    std::vector<DrawnRect> rects;
    std::vector<DrawnLine> lines;

    // The one text that reads exactly so; nullopt when there is none or several.
    std::optional<DrawnText> Text(const QString& text) const;
    std::vector<DrawnText> TextsAtTop(double top, double tolerance = 0.01) const;
    bool HasText(const QString& text) const;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice();
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;
    const Drawing& drawing() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<QPaintEngine> engine_;
};

// Points: letter less quarter-inch margins.
inline constexpr int kPrintableWidth = 576;
inline constexpr int kPrintableHeight = 756;

}  // namespace quillary::print::testing
