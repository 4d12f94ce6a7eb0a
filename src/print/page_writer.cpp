/*
 * Turns a QPainter into a page measured in points, 72 to the inch, whatever the resolution of the
 * device. The constructor sets the scale once, and afterwards the text methods work from the
 * position x, y and the font kept in font_. Print draws at that position and moves x, while
 * NewLine moves y by the line spacing of the font set at that moment, so a font change between the
 * two alters the step. The fitted variants first choose a font and text that suit a width, then
 * print through the same path.
 */
#include "print/page_writer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace quillary::print {

namespace {

// Letter frequencies per thousand, a to z and the space: the classic weighting of a
// font's average character width.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                    56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2};
// The 26 letter weights add up to 834, and with these 166 to 1000, which is why the sum is later
// divided by 1000.
constexpr int kSpaceWeight = 166;
constexpr double kReferenceDotsPerPoint = 600.0 / 72.0;

}  // namespace

QFont PageFont(const QString& family, int pointSize, bool bold, bool italic) {
    QFont f(family);
    f.setFamilies({family});
    // One unit of the scaled painter is one point, so the pixel size is the point size.
    f.setPixelSize(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double AverageCharWidth(const QFont& font) {
    const QFontMetricsF m(font);
    double sum = kSpaceWeight * m.horizontalAdvance(QChar(' '));
    for (int i = 0; i < 26; ++i) sum += kLetterWeights[i] * m.horizontalAdvance(QChar('a' + i));
    const double average = sum / 1000.0;
    // Rounded down to whole dots: an average of 5.5 points is 45.83 dots, kept as 45, which gives
    // 5.4 points and a print zone of 75.6.
    return std::floor(average * kReferenceDotsPerPoint) / kReferenceDotsPerPoint;
}

PageWriter::PageWriter(QPainter& painter) : painter_(painter) {
    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 72.0;
    const double sy = device->logicalDpiY() / 72.0;
    printableWidth_ = device->width() / sx;
    printableHeight_ = device->height() / sy;
    // A scale multiplies what the painter already holds, so any earlier transform is cleared
    // first.
    painter_.resetTransform();
    painter_.scale(sx, sy);
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    SetFont(QStringLiteral("Arial"), 12, true);
}

void PageWriter::SetFont(const QString& family, int pointSize, bool bold, bool italic) {
    // Widths are measured with font_ but text is drawn with the painter's font, so every change
    // must reach both.
    font_ = PageFont(family, pointSize, bold, italic);
    painter_.setFont(font_);
}

void PageWriter::SetFontSize(int pointSize) {
    font_.setPixelSize(pointSize);
    painter_.setFont(font_);
}

void PageWriter::SetBold(bool bold) {
    font_.setBold(bold);
    painter_.setFont(font_);
}

void PageWriter::SetItalic(bool italic) {
    font_.setItalic(italic);
    painter_.setFont(font_);
}

double PageWriter::TextWidth(const QString& text) const { return QFontMetricsF(font_).horizontalAdvance(text); }

double PageWriter::LineHeight() const { return QFontMetricsF(font_).lineSpacing(); }

double PageWriter::ZoneWidth() const { return 14.0 * AverageCharWidth(font_); }

void PageWriter::Print(const QString& text) {
    if (!text.isEmpty()) {
        painter_.setPen(QPen(Qt::black));
        // drawText takes the baseline; adding the ascent makes y the top of the text.
        painter_.drawText(QPointF(x, y + QFontMetricsF(font_).ascent()), text);
    }
    x += TextWidth(text);
}

void PageWriter::NewLine() {
    y += LineHeight();
    x = 0.0;
}

void PageWriter::ZoneStep() {
    const double zone = ZoneWidth();
    if (zone <= 0.0) return;
    // Zones count from x = 0, not from the text's start. With zones of 75.6, x = 110 moves to
    // 151.2; an x exactly on a boundary still moves one whole zone.
    x = (std::floor(x / zone) + 1.0) * zone;
}

void PageWriter::PrintCentredLine(const QString& text) {
    const float start = static_cast<float>(printableWidth_) / 2.0f - static_cast<float>(TextWidth(text)) / 2.0f;
    x = start < 0.0f ? 0.0 : static_cast<double>(start);
    Print(text);
    NewLine();
}

void PageWriter::PrintRightAlignedLine(const QString& text, double e) {
    x = e - TextWidth(text);
    Print(text);
    NewLine();
}

void PageWriter::PrintCentredOn(const QString& text, double centre) {
    x = centre - TextWidth(text) / 2.0;
    Print(text);
}

void PageWriter::PrintLineAt(const QString& text, double atX) {
    x = atX;
    Print(text);
    NewLine();
}

PageWriter::Fitted PageWriter::Fit(const QString& text, double width) const {
    Fitted fitted{font_, text};
    auto wide = [&fitted, width](const QString& t) { return QFontMetricsF(fitted.font).horizontalAdvance(t) > width; };
    // The measure sees each new size because the lambda holds fitted by reference. Text 460 wide
    // at size 12 is about 422 at size 11 and fits a width of 424. A font already at the smallest
    // size goes straight to the ellipsis.
    for (int size = font_.pixelSize(); wide(text) && size > kSmallestFittedSize;) fitted.font.setPixelSize(--size);
    if (wide(text)) fitted.text = QFontMetricsF(fitted.font).elidedText(text, Qt::ElideRight, std::max(width, 0.0));
    return fitted;
}

void PageWriter::PrintIn(const Fitted& fitted) {
    // Print measures and draws with font_, so it is swapped for the one text and put back; the
    // caller's NewLine then steps by the line's own font.
    const QFont line = font_;
    font_ = fitted.font;
    painter_.setFont(font_);
    Print(fitted.text);
    font_ = line;
    painter_.setFont(font_);
}

void PageWriter::PrintFitted(const QString& text, double width) { PrintIn(Fit(text, width)); }

void PageWriter::PrintFittedLineAt(const QString& text, double atX, double right) {
    x = atX;
    PrintFitted(text, right - atX);
    NewLine();
}

void PageWriter::PrintFittedCentredLine(const QString& text, double left, double right) {
    const double centre = static_cast<double>(static_cast<float>(printableWidth_) / 2.0f);
    // The nearer edge decides: centre 288 between 72 and 496 leaves 216 and 208, so the text may
    // be 416 wide and stays centred without crossing either edge.
    const double half = std::min(centre - left, right - centre);
    const Fitted fitted = Fit(text, 2.0 * half);
    const float width = static_cast<float>(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text));
    x = static_cast<double>(static_cast<float>(printableWidth_) / 2.0f - width / 2.0f);
    PrintIn(fitted);
    NewLine();
}

void PageWriter::Rectangle(QPointF from, QPointF to, double penWidth) {
    painter_.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(from, to));
}

void PageWriter::Line(QPointF from, QPointF to, double penWidth) {
    painter_.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawLine(from, to);
}

}  // namespace quillary::print
