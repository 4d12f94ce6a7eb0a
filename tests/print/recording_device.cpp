/*
 * Turns painting into data that a test can query. A QPainter opened on the device works through a
 * custom paint engine: state changes update its transform, pen width and font, and the calls for
 * text, rectangles and lines map their shapes to device points and store them with that state. The
 * device owns the engine and returns its Drawing by reference, so a reader sees later painting too
 * and must copy it to outlive the device.
 */
#include "recording_device.h"

#include <QFontMetricsF>
#include <QPaintEngineState>
#include <QTextItem>

namespace quillary::print::testing {

namespace {

class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature leaves transforming to the engine, so the draw calls must map
    // coordinates themselves.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    Drawing drawing;

    // Nothing is reset here, so a second painter on the same device adds to the first one's
    // records.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyTransform) transform_ = changed.transform();
        if (changed.state() & QPaintEngine::DirtyPen) penWidth_ = changed.pen().widthF();
        if (changed.state() & QPaintEngine::DirtyFont) font_ = changed.font();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Only the point is transformed. A baseline mapped to y = 110 with an ascent of 10 gives a
        // top of 100.
        const QPointF at = transform_.map(p);
        const QFontMetricsF m(item.font());
        // The font as the page asked for it (family, size, weight, slant), not as resolved.
        drawing.texts.push_back({item.text(), at.x(), at.y() - m.ascent(), m.horizontalAdvance(item.text()), font_});
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) drawing.rects.push_back({transform_.mapRect(rects[i]), penWidth_});
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) drawing.rects.push_back({transform_.mapRect(QRectF(rects[i])), penWidth_});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) drawing.lines.push_back({transform_.map(lines[i]), penWidth_});
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) drawing.lines.push_back({transform_.map(QLineF(lines[i])), penWidth_});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    QTransform transform_;
    double penWidth_ = 0.0;
    QFont font_;
};

}  // namespace

std::optional<DrawnText> Drawing::Text(const QString& text) const {
    std::optional<DrawnText> found;
    for (const auto& t : texts) {
        if (t.text != text) continue;
        // A second match makes the answer ambiguous, so the scan can't stop at the first.
        if (found) return std::nullopt;
        found = t;
    }
    return found;
}

std::vector<DrawnText> Drawing::TextsAtTop(double top, double tolerance) const {
    std::vector<DrawnText> out;
    for (const auto& t : texts) {
        // The default 0.01 is below one 1/64 point step (about 0.0156). Matches keep drawing
        // order.
        if (std::abs(t.top - top) <= tolerance) out.push_back(t);
    }
    return out;
}

bool Drawing::HasText(const QString& text) const {
    for (const auto& t : texts) {
        if (t.text == text) return true;
    }
    return false;
}

RecordingDevice::RecordingDevice() : engine_(std::make_unique<RecordingEngine>()) {}
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const { return engine_.get(); }

// The cast holds because the constructor alone sets engine_, to a RecordingEngine.
const Drawing& RecordingDevice::drawing() const { return static_cast<RecordingEngine*>(engine_.get())->drawing; }

int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return kPrintableWidth;
        case PdmHeight: return kPrintableHeight;
        // A point is 254/720 mm. Multiplying first keeps precision: 576 gives 203, 756 gives 266,
        // both rounded down.
        case PdmWidthMM: return kPrintableWidth * 254 / 720;
        case PdmHeightMM: return kPrintableHeight * 254 / 720;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        // The same ratio of 1, in Qt's fixed-point scale.
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
    }
}

}  // namespace quillary::print::testing
