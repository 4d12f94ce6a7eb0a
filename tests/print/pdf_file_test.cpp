// A PDF file appears whole or not at all: a disk that fills up while it is written is a
// failure with its reason, and leaves no file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "print/pages.h"

namespace quillary::print {
namespace {

TEST(PdfFile, AFullDiskIsAFailureAndLeavesNoFile) {
    QTemporaryDir dir;
    const auto draw = [](QPainter& painter) { DrawQuarterlyReport(painter, QuarterlyReportData{}); };
    const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_TRUE(WritePdf(whole, QStringLiteral("Report"), draw, nullptr));
    const qint64 size = QFileInfo(whole).size();

    // Room for all but the end of the file: the last write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t saved = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(size - 100);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString cut = dir.filePath(QStringLiteral("cut.pdf"));
    QString error;
    const bool written = WritePdf(cut, QStringLiteral("Report"), draw, &error);
    limit.rlim_cur = saved;
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(cut));
}

}  // namespace
}  // namespace quillary::print
