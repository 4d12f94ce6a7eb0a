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
    // read as a section or a key are ignored. Blanks around '=', at the ends of a line and
    // after a section's ']' are not part of names and values, and a leading UTF-8
    // byte-order mark is skipped, as in any hand-edited INI file. A file that exists but
    // cannot be read (a folder, no permission) is an empty store too: reading settings
    // never stops the program; ReadError() tells, and Save() refuses to write over it.
    explicit SettingsStore(std::filesystem::path file);

    std::string Get(std::string_view section, std::string_view key) const;
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the store to its file; raises QuillaryError when the write fails (the old file
    // stays as it was), with a message that names the settings file. A store whose file
    // could not be read is not written, so that settings it never saw are not lost: the
    // error of the read is raised. A store held in memory only has nothing to write.
    void Save() const;

    // The error number of the failed read of the file, 0 when it was read or is missing.
    int ReadError() const { return readError_; }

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
    int readError_ = 0;
    std::string readFailure_;
};

// The per-user settings file of the program: $XDG_CONFIG_HOME/Quillary/Quillary.ini, or
// ~/.config/Quillary/Quillary.ini.
std::filesystem::path DefaultSettingsPath();

}  // namespace quillary
