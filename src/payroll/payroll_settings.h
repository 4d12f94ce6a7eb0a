#pragma once
// The payroll's share of the settings file: the state options of its state.
#include "payroll/payroll.h"
#include "settings/settings_store.h"

namespace quillary {

// Reads the options of the payroll's state from the store into the payroll (options the
// store lacks keep their values) and lays the register out again, as its local columns
// follow them.
void LoadStateOptionsFrom(const SettingsStore& store, Payroll& payroll);

}  // namespace quillary
