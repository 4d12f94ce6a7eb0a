#include "payroll/zero_hours.h"

#include "core/convert.h"
#include "core/error_report.h"
#include "payroll/payroll.h"

namespace quillary {

bool ConfirmZeroHours(const PaymentEntry& entry, Prompt& prompt) {
    // Read as the calculation reads them; a box that is no number is the calculation's
    // own refusal, and an empty box counts as none.
    const auto hours = [](const std::string& text) -> std::optional<double> {
        return TrimBlanks(text).empty() ? 0.0 : TryStrictNumber(text);
    };
    const std::optional<double> regular = hours(entry.regularHours);
    const std::optional<double> overtime = hours(entry.overtimeHours);
    if (!regular || !overtime || *regular != 0.0 || *overtime != 0.0) return true;
    return prompt.Ask({Question::ZeroHours}) == Answer::Yes;
}

}  // namespace quillary
