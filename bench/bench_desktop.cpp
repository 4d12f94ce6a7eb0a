// The desktop program's speed where a user waits: from launch to the register window
// ready for input (beside a bare Qt window, launched the same way), Calculate to the
// row drawn and both files saved with 53 entries, and opening a 5,000-entry pair to a
// drawn register.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

#include "app/startup.h"
#include "core/dates.h"
#include "payroll/pay_period.h"
#include "ui/help/help_desk.h"
#include "ui/register/register_window.h"
#include "ui/session/navigation.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"
#include "support/payroll_test_access.h"

using namespace quillary;

namespace {

std::vector<std::string> WeeklyDates(int count) {
    std::vector<std::string> dates;
    int serial = SerialFromCivil({1998, 1, 2});
    for (int k = 0; k < count; ++k, serial += 7) dates.push_back(FormatDateLong(serial));
    return dates;
}

// A pair of n entries, made once per size (dates wrap within 1998 for large n).
QString PairOf(int n) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pay%1.qdf").arg(n));
    if (QFile::exists(path)) return path;
    if (n <= 52) {
        test::MakePair(path, WeeklyDates(n));
        return path;
    }
    // Beyond a year of weeks: the same week's entry repeated, posted with the engine.
    Payroll p;
    p.ApplySetupRecord(test::TexasSetup());
    p.SetDataFilePath(path.toStdString());
    p.ShowRegister();
    test::ScriptedPrompt yes;
    for (int k = 0; k < n; ++k) {
        yes.Then(Answer::Yes);  // the same date again
        PaymentEntry e;
        e.payPeriod = "06/05/98";
        e.regularHours = "40";
        e.checkNumber = std::to_string(k + 1);
        CalcContext ctx(p.Setup(), p.Options());
        ctx.regularHoursText = e.regularHours;
        ctx.overtimeHoursText = e.overtimeHours;
        ctx.entry = p.EntryCount() + 1;
        ctx.prompt = &yes;
        ComputePayPeriod(ctx);
        PayrollTestAccess::Row row;
        row.payPeriod = e.payPeriod;
        row.amounts = ctx.amounts;
        row.entry = e;
        row.regularHours = ctx.RegularHours;
        row.overtimeHours = ctx.OvertimeHours;
        PayrollTestAccess::AddRow(p, row);
    }
    p.SaveDataFiles();
    return path;
}

void BM_LaunchBareWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.setCentralWidget(new QTableView);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
    }
}
BENCHMARK(BM_LaunchBareWindow)->Unit(benchmark::kMillisecond);

void BM_LaunchRegisterWindow(benchmark::State& state) {
    test::PrivateHome home;
    const QString pair = PairOf(10);
    home.WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
    test::ScriptedPrompt prompt;
    test::ScriptedFileDialogs files;
    for (auto _ : state) {
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        program.dialogs.splash = [] { return std::unique_ptr<QWidget>(); };
        if (program.Start().has_value() || !program.registers() ||
            !QTest::qWaitForWindowExposed(program.registers())) {
            state.SkipWithError("the register window did not show");
            break;
        }
    }
}
BENCHMARK(BM_LaunchRegisterWindow)->Unit(benchmark::kMillisecond);

// The 53rd entry: calculated, posted, drawn, and both files saved.
void BM_CalculateTo53Entries(benchmark::State& state) {
    test::PrivateHome home;
    const QString pair = home.Path("pay.qdf");
    test::MakePair(pair, WeeklyDates(52));
    test::ScriptedPrompt prompt;
    test::ScriptedFileDialogs files;
    ui::Session session(prompt, SettingsStore(), files);
    session.SetDataFilePath(pair);
    session.LoadDataFiles();
    ui::HelpDesk help;
    ui::Navigation navigation;
    ui::RegisterWindow window(session, help, navigation);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
    PaymentEntry entry;
    entry.payPeriod = "12/31/98";
    entry.regularHours = "40";
    entry.checkNumber = "53";
    for (auto _ : state) {
        if (!session.Calculate(entry)) state.SkipWithError("not posted");
        window.currentGrid()->viewport()->repaint();
        state.PauseTiming();
        prompt.Then(Answer::Ok);
        session.DeleteSelectedRows({53});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalculateTo53Entries)->Unit(benchmark::kMillisecond);

void BM_Open5000Entries(benchmark::State& state) {
    const QString pair = PairOf(5000);
    test::ScriptedPrompt prompt;
    test::ScriptedFileDialogs files;
    ui::Session session(prompt, SettingsStore(), files);
    ui::HelpDesk help;
    ui::Navigation navigation;
    ui::RegisterWindow window(session, help, navigation);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
    for (auto _ : state) {
        session.OpenChosenDataFile(pair);
        window.LoadFromSession();
        window.repaint();
        if (session.payroll().EntryCount() != 5000) state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_Open5000Entries)->Unit(benchmark::kMillisecond);

// Launch as the user sees it: a new process from exec to the window exposed, the bare Qt
// window and the register window side by side (the child runs this program with a
// --launch flag and ends once its window is shown).
void LaunchProcess(benchmark::State& state, const char* what) {
    test::PrivateHome home;  // the child inherits the private folders
    home.WriteSettings("[StartUp]\nDirectory=" + PairOf(10) + "\nLicense=True\n");
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(what)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) state.SkipWithError("the child failed");
    }
}
void BM_ProcessLaunchBareWindow(benchmark::State& state) { LaunchProcess(state, "--launch-bare"); }
void BM_ProcessLaunchRegisterWindow(benchmark::State& state) { LaunchProcess(state, "--launch-register"); }
BENCHMARK(BM_ProcessLaunchBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessLaunchRegisterWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int LaunchChild(const std::string& what) {
    if (what == "--launch-bare") {
        QMainWindow window;
        window.setCentralWidget(new QTableView);
        window.show();
        return QTest::qWaitForWindowExposed(&window) ? 0 : 1;
    }
    test::ScriptedPrompt prompt;
    test::ScriptedFileDialogs files;
    app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
    if (program.Start().has_value() || !program.registers()) return 1;
    return QTest::qWaitForWindowExposed(program.registers()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUILLARY_SPLASH_MS", "0");
    // The tax year of the tables, so that no out-of-date warning waits for a click.
    if (qEnvironmentVariableIsEmpty("QUILLARY_TODAY")) qputenv("QUILLARY_TODAY", "1998-06-15");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillary"));
    if (argc > 1 && std::string(argv[1]).starts_with("--launch-")) return LaunchChild(argv[1]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
