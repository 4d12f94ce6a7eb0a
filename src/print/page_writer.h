#pragma once
// A printer's page as a text surface: a current position in points from the printable
// area's top-left, fonts by name, size, bold and italic, lines that end with a line feed,
// print zones, and outlined rectangles and lines with a pen width.
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace quillary::print {

class PageWriter {
public:
    // The painter is active on its device; the writer scales it to points.
    explicit PageWriter(QPainter& painter);

    double PrintableWidth() const { return printableWidth_; }
    double PrintableHeight() const { return printableHeight_; }

    void SetFont(const QString& family, int pointSize, bool bold, bool italic = false);
    void SetFontSize(int pointSize);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    const QFont& Font() const { return font_; }

    double x = 0.0;
    double y = 0.0;
    void MoveTo(double newX, double newY) { x = newX; y = newY; }

    double TextWidth(const QString& text) const;
    double LineHeight() const;
    // The width of a print zone: 14 average character widths of the current font.
    double ZoneWidth() const;

    // Text at the current position (its top at y); the position moves past it.
    void Print(const QString& text);
    // Down one line of the current font and back to x = 0.
    void NewLine();
    void BlankLines(int count) {
        for (int i = 0; i < count; ++i) NewLine();
    }
    // To the start of the next print zone.
    void ZoneStep();
    // Centred on the printable width (single precision, as the page rule has it); a
    // text wider than the page starts at its left edge, so none of it is lost.
    void PrintCentredLine(const QString& text);
    // Ending at e, then a line feed.
    void PrintRightAlignedLine(const QString& text, double e);
    // Centred on x = centre, on the current line.
    void PrintCentredOn(const QString& text, double centre);
    // A text at x on the current line, then a line feed.
    void PrintLineAt(const QString& text, double atX);

    // The same for texts the user typed, kept within their box: a text too wide is drawn
    // in a smaller size, down to kSmallestFittedSize, and then cut short with an
    // ellipsis. The font and the line height stay those of the line.
    void PrintFitted(const QString& text, double width);
    void PrintFittedLineAt(const QString& text, double atX, double right);
    // Centred on the printable width as PrintCentredLine, within left and right.
    void PrintFittedCentredLine(const QString& text, double left, double right);

    void Rectangle(QPointF from, QPointF to, double penWidth);
    void Line(QPointF from, QPointF to, double penWidth);

private:
    struct Fitted {
        QFont font;
        QString text;
    };
    Fitted Fit(const QString& text, double width) const;
    void PrintIn(const Fitted& fitted);

    QPainter& painter_;
    QFont font_;
    double printableWidth_ = 0.0;
    double printableHeight_ = 0.0;
};

// The smallest size a text is shrunk to before it is cut short.
inline constexpr int kSmallestFittedSize = 7;

// The fonts of the page: family, pixel size in points, no hinting and no kerning, so
// widths are the font's own at any resolution.
QFont PageFont(const QString& family, int pointSize, bool bold, bool italic);
// The average character width of a font in points, as printers measure it: the
// weighted average of the lower-case letters and the space, in whole dots of a
// 600-dpi printer.
double AverageCharWidth(const QFont& font);

}  // namespace quillary::print
