// libFuzzer target: a settings file of any bytes. It is read, written and read back
// unchanged, and the options it gives a state go through that state's calculation: a
// result or a refusal (error 13), never undefined behaviour. The first two bytes of an
// input choose the state and the pay frequency and filing status; the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "core/prompt.h"
#include "payroll/pay_period.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "withholding/state_names.h"

namespace {

using namespace quillary;

class ReducePrompt : public Prompt {
public:
    Answer Show(const MessageRequest&) override { return Answer::Ok; }
    std::optional<bool> AskEicOverpayment() override { return true; }
};

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    const std::string text(reinterpret_cast<const char*>(bytes) + 2, size - 2);

    SettingsStore store;
    store.Parse(text);
    const std::string written = store.Serialize();
    SettingsStore reread;
    reread.Parse(written);
    if (reread.Serialize() != written) Fault("the settings do not read back as written");

    SetupRecord setup;
    setup.StateName = std::string(kStateNames[bytes[0] % kStateNames.size()]);
    setup.Particulars[kEmployeeName] = "Rosa Delgado";
    setup.WithholdFederal = setup.WithholdState = setup.AdvanceEic = true;
    setup.PaysWeekly = (bytes[1] & 1) != 0;
    setup.PaysBiweekly = !setup.PaysWeekly;
    setup.FederalMarried = (bytes[1] & 2) != 0;
    setup.FederalSingle = !setup.FederalMarried;
    setup.EicBothFiled = (bytes[1] & 4) != 0;
    setup.EicSingleOrOneFiled = !setup.EicBothFiled;
    setup.FederalAllowances = static_cast<std::int16_t>(static_cast<std::int8_t>(bytes[1]) >> 3);
    setup.HourlyRate = Money::FromCents(1025);
    setup.UcRate = 0.005;

    StateOptions options;
    LoadStateOptions(store, setup.StateName, options);
    ReducePrompt prompt;
    for (const char* hours : {"40", "3", "99999"}) {
        CalcContext ctx(setup, options);
        ctx.regularHoursText = hours;
        ctx.overtimeHoursText = "1.5";
        ctx.prompt = &prompt;
        try {
            ComputePayPeriod(ctx);
        } catch (const QuillaryError& e) {
            if (e.Number() != kErrTypeMismatch) Fault("an error other than 13");
        }
    }
    return 0;
}
