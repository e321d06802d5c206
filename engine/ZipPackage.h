#pragma once
// An Open Packaging zip (the container of .docx files), made with libzip in memory and then
// written through a checked file: parts are added under their names, XML compressed and
// pictures stored, and the whole package reaches the disk in one checked, synced write.

#include <string>
#include <vector>

class CZipPackage
{
public:
    // Adds a part; names are package names without the leading slash ("word/document.xml").
    // `compress` false stores the bytes as they are (pictures already compressed).
    void Add(const std::string &name, std::string bytes, bool compress = true);
    bool Has(const std::string &name) const;

    // Writes the zip at `path` (which should be a part file); false with the reason in
    // `error` and errno-style code in `code` (0 when the failure was the zip library's).
    bool WriteTo(const std::string &path, std::string &error, int &code) const;

private:
    struct TPart
    {
        std::string m_name;
        std::string m_bytes;
        bool m_compress;
    };
    bool Build(std::string &zip, std::string &error) const;

    std::vector<TPart> m_parts;
};
