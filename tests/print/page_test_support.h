#pragma once
// Sample pages and the measures the tests compare positions with.
#include <QFontMetricsF>
#include <QPainter>

#include "print/page_writer.h"
#include "print/pages.h"
#include "recording_device.h"

namespace quillary::print::testing {

// How far a drawn position may stand from the expected one: text is laid out in 1/64 steps.
inline constexpr double kTol = 1.0 / 64 + 1e-9;

inline std::array<std::string, 10> SampleParticulars() {
    return {"  Pat Employer ", "1 Main St", "Albany, NY 12207", "518-555-0100", " 14-1234567 ",
            "Chris Nanny", "2 Elm St", "New York, NY 10001", "212-555-0199", "123-45-6789"};
}

template <typename Page, typename DrawFn>
Drawing DrawPage(const Page& page, DrawFn draw) {
    RecordingDevice device;
    QPainter painter(&device);
    draw(painter, page);
    painter.end();
    return device.drawing();
}

inline Drawing Draw(const PayStubData& s) { return DrawPage(s, DrawPayStub); }
inline Drawing Draw(const QuarterlyReportData& r) { return DrawPage(r, DrawQuarterlyReport); }

inline double LineSpacing(const char* family, int size, bool bold) {
    return QFontMetricsF(PageFont(QString::fromLatin1(family), size, bold, false)).lineSpacing();
}
inline double Width(const QString& text, const char* family, int size, bool bold) {
    return QFontMetricsF(PageFont(QString::fromLatin1(family), size, bold, false)).horizontalAdvance(text);
}

}  // namespace quillary::print::testing
