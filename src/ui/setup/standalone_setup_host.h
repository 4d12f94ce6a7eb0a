#pragma once
// A set-up window host on a payroll and a settings store alone, with no other windows:
// the start-up settings are kept here. For tests and for looking at the window.
#include <exception>

#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "ui/setup/setup_window_host.h"

namespace quillary::ui {

class StandaloneSetupHost : public SetupWindowHost {
public:
    StandaloneSetupHost(Payroll& payroll, SettingsStore& store) : payroll_(payroll), store_(store) {}

    StartupSettings startup;

    std::int16_t StateRateIndex() const override { return startup.StateRateIndex; }
    void SetStateRateIndex(std::int16_t position) override { startup.StateRateIndex = position; }
    void ReadStartupSettings() override { quillary::ReadStartupSettings(store_, startup); }
    void SaveStartupSettings() override {
        if (!SampleMode()) startup.DataFilePath = payroll_.DataFilePath().string();
        startup.CashOption = payroll_.Setup().CashOption;
        quillary::SaveStartupSettings(store_, startup);
        store_.Save();
    }

    void ApplySetupRecord(const SetupRecord& record) override { payroll_.ApplySetupRecord(record); }
    void ApplyStateOptions(const StateOptions& options) override { payroll_.ApplyStateOptions(options); }
    bool CheckSetupComplete() override { return payroll_.CheckSetupComplete(); }
    // Quietly: a pair that cannot be written now is written whole at the next save.
    bool WriteDataFiles() override {
        try {
            payroll_.SaveDataFiles();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    Payroll& payroll_;
    SettingsStore& store_;
};

}  // namespace quillary::ui
