#include "settings/settings_store.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "core/atomic_file.h"
#include "core/error.h"

namespace quillary {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names and values keep every character, blanks at the ends included: since a reader
// drops the blanks around '=' and at the ends of a line, blanks at the ends of a name or
// value are escaped, as are the characters that would break the line structure.
std::string Escape(std::string_view s, bool isKey) {
    std::size_t lead = 0;
    while (lead < s.size() && IsBlank(s[lead])) ++lead;
    std::size_t trail = s.size();
    while (trail > lead && IsBlank(s[trail - 1])) --trail;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=':
                if (isKey) {
                    out += "\\=";
                } else {
                    out += c;
                }
                break;
            case '[':
            case ';':
            case '#':
                // At the start of a key these would read back as a section or a comment.
                if (isKey && out.empty()) {
                    out += '\\';
                    out += c;
                } else {
                    out += c;
                }
                break;
            default:
                if (IsBlank(c) && (i < lead || i >= trail)) out += '\\';
                out += c;
        }
    }
    return out;
}

// Undoes Escape; with trim, drops the blanks at both ends that were not escaped.
std::string Unescape(std::string_view s, bool trim) {
    std::string out;
    out.reserve(s.size());
    std::size_t kept = 0;  // out up to here ends in a character that is not a plain blank
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool escaped = false;
        if (c == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            c = n == 'n' ? '\n' : n == 'r' ? '\r' : n;
            escaped = true;
        }
        const bool plainBlank = trim && !escaped && IsBlank(c);
        if (plainBlank && out.empty()) continue;
        out += c;
        if (!plainBlank) kept = out.size();
    }
    if (trim) out.resize(kept);
    return out;
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    try {
        Parse(ReadWholeFile(file_));
    } catch (const QuillaryError& e) {
        if (e.Number() != kErrFileNotFound) {
            readError_ = e.Number();
            readFailure_ = e.what();
        }
    }
}

std::optional<std::string> SettingsStore::Find(std::string_view section, std::string_view key) const {
    auto s = sections_.find(section);
    if (s == sections_.end()) return std::nullopt;
    auto k = s->second.keys.find(key);
    if (k == s->second.keys.end()) return std::nullopt;
    return k->second;
}

std::string SettingsStore::Get(std::string_view section, std::string_view key) const {
    return Find(section, key).value_or(std::string());
}

void SettingsStore::Set(std::string_view section, std::string_view key, std::string_view value) {
    auto s = sections_.find(section);
    if (s == sections_.end()) {
        s = sections_.emplace(std::string(section), Section{std::string(section), {}}).first;
    }
    auto k = s->second.keys.find(key);
    if (k == s->second.keys.end()) {
        s->second.keys.emplace(std::string(key), std::string(value));
    } else {
        k->second.assign(value);
    }
}

std::string SettingsStore::Serialize() const {
    std::string out;
    for (const auto& [_, section] : sections_) {
        out += '[' + Escape(section.name, false) + "]\n";
        for (const auto& [key, value] : section.keys) {
            out += Escape(key, true) + '=' + Escape(value, false) + '\n';
        }
        out += '\n';
    }
    return out;
}

void SettingsStore::Parse(std::string_view text) {
    // A file saved by an editor may start with the UTF-8 byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string current;
    bool inSection = false;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Blanks after the closing bracket are not part of the name; an escaped
            // blank ends a key, never a section line.
            std::string_view header = line;
            while (!header.empty() && IsBlank(header.back())) header.remove_suffix(1);
            if (header.size() >= 2 && header.back() == ']') {
                current = Unescape(header.substr(1, header.size() - 2), false);
                inSection = true;
                continue;
            }
        }
        if (!inSection) continue;
        // The key ends at the first '=' that is not escaped.
        std::size_t eq = std::string_view::npos;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
            } else if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        if (eq == std::string_view::npos) continue;
        Set(current, Unescape(line.substr(0, eq), true), Unescape(line.substr(eq + 1), true));
    }
}

void SettingsStore::Save() const {
    if (file_.empty()) return;
    const std::string failed = "Quillary could not save its settings in " + file_.string();
    if (readError_ != 0) {
        throw QuillaryError(readError_, failed + ": the file could not be read (" + readFailure_ + ")");
    }
    std::error_code ec;
    if (file_.has_parent_path()) {
        // A folder made here holds only our settings: keep it private.
        if (std::filesystem::create_directories(file_.parent_path(), ec)) ::chmod(file_.parent_path().c_str(), 0700);
    }
    try {
        WriteFileAtomically(file_, Serialize());
    } catch (const QuillaryError& e) {
        throw QuillaryError(e.Number(), failed + " (" + e.what() + ")");
    }
}

std::filesystem::path DefaultSettingsPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".";
    }
    return base / "Quillary" / "Quillary.ini";
}

}  // namespace quillary
