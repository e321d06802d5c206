/*
 * Collects named parts in memory and turns them into a ZIP archive with libzip, written into a
 * memory buffer source and then copied out into a string. Build adds the parts in the order Add
 * received them, each stored or deflated and stamped with the same fixed time, so equal input
 * gives equal bytes. WriteTo writes that result to a file and reports the error code of a failed
 * step.
 */
#include "engine/ZipPackage.h"

#include "platform/CheckedFile.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Every entry carries the same time, so one PDF always gives the same bytes.
const zip_uint16_t kDosDate = (20 << 9) | (1 << 5) | 1; // 2000-01-01
const zip_uint16_t kDosTime = 0;

struct TSourceFree
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

std::string ZipError(zip_t *archive)
{
    return std::string("zip: ") + zip_strerror(archive);
}

bool AddEntry(zip_t *archive, const std::string &name, const std::string &bytes, bool compress,
              std::string &error)
{
    // With no free flag the source points into the part's bytes without taking them, and libzip
    // reads them only at zip_close, so m_parts must stay unchanged until Build returns.
    zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) {
        error = ZipError(archive);
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A failed add leaves the source with the caller, so it is freed here; after a successful add
    // the archive owns it.
    if (index < 0) {
        zip_source_free(source);
        error = ZipError(archive);
        return false;
    }
    const zip_int32_t method = compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive, index, method, 0) != 0 ||
        zip_file_set_dostime(archive, index, kDosTime, kDosDate, 0) != 0) {
        error = ZipError(archive);
        return false;
    }
    return true;
}

bool ReadSource(zip_source_t *source, std::string &zip, std::string &error)
{
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) {
        error = std::string("zip: ") + zip_error_strerror(zip_source_error(source));
        return false;
    }
    zip.resize(stat.size);
    const zip_int64_t got = zip_source_read(source, &zip[0], stat.size);
    zip_source_close(source);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        error = "zip: the package could not be read back";
        return false;
    }
    return true;
}

} // namespace

void CZipPackage::Add(const std::string &name, std::string bytes, bool compress)
{
    m_parts.push_back(TPart{name, std::move(bytes), compress});
}

bool CZipPackage::Has(const std::string &name) const
{
    for (const TPart &part : m_parts)
        if (part.m_name == name)
            return true;
    return false;
}

bool CZipPackage::Build(std::string &zip, std::string &error) const
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    std::unique_ptr<zip_source_t, TSourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &zipError));
    zip_t *archive = buffer ? zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        error = std::string("zip: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    // The archive took over the buffer's reference and zip_close releases it; this extra reference
    // keeps the written bytes readable for ReadSource, and the unique_ptr drops it at the end. If
    // the open failed, the unique_ptr alone frees the buffer.
    zip_source_keep(buffer.get());
    for (const TPart &part : m_parts) {
        if (!AddEntry(archive, part.m_name, part.m_bytes, part.m_compress, error)) {
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        error = ZipError(archive);
        zip_discard(archive);
        return false;
    }
    return ReadSource(buffer.get(), zip, error);
}

bool CZipPackage::WriteTo(const std::string &path, std::string &error, int &code) const
{
    code = 0;
    std::string zip;
    if (!Build(zip, error))
        return false;
    CCheckedFile file;
    if (file.Open(path) && file.Write(zip) && file.Close())
        return true;
    // The file's own error code comes first; errno is the fallback when the file reports none.
    code = file.Error() != 0 ? file.Error() : errno;
    error = std::strerror(code);
    return false;
}
