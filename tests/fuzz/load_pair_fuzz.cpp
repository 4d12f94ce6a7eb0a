// libFuzzer target: a data file pair of any bytes through loading, the registers, a
// deletion and a posting. The first 555 bytes of an input are the data file, the rest
// the register file. A pair is refused as unrecognized, or everything done with it
// works and what it saves loads again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_files.h"
#include "core/error.h"
#include "core/format.h"
#include "payroll/payroll.h"

namespace {

using namespace quillary;

class GoOnPrompt : public Prompt {
public:
    Answer Show(const MessageRequest& r) override {
        switch (r.buttons) {
            case Buttons::YesNo: return Answer::Yes;
            case Buttons::RetryCancel: return Answer::Cancel;
            case Buttons::AbortRetryIgnore: return Answer::Abort;
            default: return Answer::Ok;
        }
    }
    std::optional<bool> AskEicOverpayment() override { return true; }
};

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// One folder for the run, in memory when the machine has one (a posting saves with fsync).
const std::filesystem::path& DataFile() {
    static const std::filesystem::path file = [] {
        std::string tmpl = (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                           "/quillary-fuzz-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) Fault("no folder");
        return std::filesystem::path(tmpl) / "fuzz.qdf";
    }();
    return file;
}

void Write(const std::filesystem::path& p, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

std::size_t FormatAll(const Payroll& p) {
    std::size_t n = 0;
    for (const auto& row : p.Register().CurrentTable) {
        for (Money m : row) n += FormatAmount(m).size() + FormatHours(m).size() + FormatWhole(m).size() +
                                 FormatDollars(m).size() + FormatFixed4(m).size() + FormatTotal(m).size();
    }
    for (const auto& row : p.Register().YtdTable) {
        for (Money m : row) n += FormatAmount(m).size();
    }
    for (const auto& q : p.Register().QuarterTable) {
        for (Money m : q) n += FormatAmount(m).size();
    }
    const RegisterGrids grids = p.Grids();
    for (int r = 0; r < grids.current.Rows(); ++r) n += grids.current.Cell(r, 0).size();
    const PayrollRegister& reg = p.Register();
    return n + FormatAmount(ToDouble(reg.TotalDeductions)).size() + ShortestDecimal(reg.RegularHours).size();
}

// What a command saved must load again with the entry count it left.
void ExpectLoads(int entries) {
    Payroll again;
    try {
        again.LoadDataFiles(DataFile());
    } catch (const QuillaryError&) {
        Fault("a saved pair does not load");
    }
    if (again.EntryCount() != entries) Fault("the saved entry count differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t dataSize = size < kSetupRecordSize ? size : kSetupRecordSize;
    Write(DataFile(), bytes, dataSize);
    Write(RegisterFilePath(DataFile()), bytes + dataSize, size - dataSize);

    Payroll p;
    try {
        p.LoadDataFiles(DataFile());
    } catch (const QuillaryError& e) {
        if (e.Number() != kErrUnrecognizedFile) Fault("a refusal other than 3343");
        return 0;
    }
    if (FormatAll(p) == 0) Fault("nothing formatted");
    const int n = p.EntryCount();

    GoOnPrompt prompt;
    if (n >= 1) {
        Payroll copy = p;
        if (!copy.DeleteSelectedRows({1}, prompt)) Fault("the deletion was refused");
        ExpectLoads(n - 1);
    }
    const CalcResult outcome = p.CalculateWithholding({"12/31/98", "40", "2.5", "12/30/98", "77"}, prompt);
    if (outcome.status == Status::NotSaved) Fault("the save failed");
    if (outcome) ExpectLoads(n + 1);
    return 0;
}
