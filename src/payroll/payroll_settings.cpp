/*
 * Copies the payroll's options, overlays the stored ones and applies them before ShowRegister,
 * whose local columns depend on them.
 */
#include "payroll/payroll_settings.h"

#include "settings/state_options.h"

namespace quillary {

void LoadStateOptionsFrom(const SettingsStore& store, Payroll& payroll) {
    StateOptions options = payroll.Options();
    LoadStateOptions(store, payroll.Setup().StateName, options);
    payroll.ApplyStateOptions(options);
    payroll.ShowRegister();
}

}  // namespace quillary
