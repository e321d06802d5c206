#pragma once
// The program's settings, kept in one human-readable file in place of the Windows registry.
// Each key path is a section, written with the key text as given ("[SOFTWARE\PDFConvert]"),
// and holds "name=value" lines. Keys and names match without regard to ASCII case, as they
// did in the registry. In names and values a backslash, line feed, carriage return and other
// control bytes are escaped ("\\", "\n", "\r", "\xHH"), and in names also '=' and a leading
// '[', ';' or '#'; every other byte, non-ASCII ones included, is written as it is. Lines
// starting with ';' or '#' are comments; they and anything unrecognised survive a rewrite.

#include <string>

class CSettingsStore
{
public:
    explicit CSettingsStore(std::string path = DefaultPath());

    // $ORVANE_CONFIG, else $XDG_CONFIG_HOME/orvane/registry.ini, else
    // ~/.config/orvane/registry.ini.
    static std::string DefaultPath();

    // A missing or unreadable file reads as a missing key.
    bool GetString(const std::string &key, const std::string &name, std::string &value) const;
    // Rewrites the whole file atomically, keeping every other section and value; creates the
    // missing folders with mode 0700; a new file is made with mode 0600, an existing one keeps
    // its mode. Fails without touching an existing file it cannot read, and for a key that is
    // empty or holds a line break.
    bool SetString(const std::string &key, const std::string &name, const std::string &value);
    // Removes the key and the keys below it ("KEY\..."). True when none of them is left.
    bool DeleteKey(const std::string &key);
    const std::string &Path() const;

private:
    std::string m_path;
};
