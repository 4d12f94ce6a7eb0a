#pragma once
// The per-user store of text values by section and key. Section and key names compare
// without regard to case; a missing key reads as empty text. Kept as an INI-style
// file, written atomically and readable by its owner only.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillary {

struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};

class SettingsStore {
public:
    // A store held in memory only (nothing is written).
    SettingsStore() = default;
    // A store kept in the given file; a missing file is an empty store. Lines that do not
    // read as a section or a key are ignored.
    explicit SettingsStore(std::filesystem::path file);

    std::string Get(std::string_view section, std::string_view key) const;
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the store to its file; raises QuillaryError when the write fails (the old file
    // stays as it was). A store held in memory only has nothing to write.
    void Save() const;

    const std::filesystem::path& File() const { return file_; }
    std::string Serialize() const;
    void Parse(std::string_view text);

private:
    using Keys = std::map<std::string, std::string, CaseInsensitiveLess>;
    struct Section {
        std::string name;  // as first written
        Keys keys;
    };
    std::map<std::string, Section, CaseInsensitiveLess> sections_;
    std::filesystem::path file_;
};

// The per-user settings file of the program: $XDG_CONFIG_HOME/Quillary/Quillary.ini, or
// ~/.config/Quillary/Quillary.ini.
std::filesystem::path DefaultSettingsPath();

}  // namespace quillary
