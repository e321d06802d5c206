/*
 * Keeps settings in an INI file that is read whole on every call and rewritten whole on every
 * change, with no state held between calls. GetString parses the file and looks the value up.
 * SetString and DeleteKey parse, edit the CIniDocument and hand it to Save. Save writes a
 * temporary file beside the resolved target, flushes it and renames it over the target.
 */
#include "platform/Settings.h"

#include "platform/IniDocument.h"
#include "platform/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

enum class ELoad { Read, Missing, Failed };

// Tells a missing file from one that exists but cannot be read, so SetString can create the first
// and refuse to replace the second; a folder or other non-regular file counts as Failed.
ELoad ReadFile(const std::string &path, std::string &text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ELoad::Missing : ELoad::Failed;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return ELoad::Failed;
    }
    char buffer[8192];
    ssize_t got;
    // Reads until read returns 0; EINTR retries, and any other error leaves got negative, which
    // makes the result Failed.
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(buffer, size_t(got));
    }
    close(fd);
    return got == 0 ? ELoad::Read : ELoad::Failed;
}

ELoad Load(const std::string &path, CIniDocument &document)
{
    std::string text;
    const ELoad result = ReadFile(path, text);
    // On Missing or Failed the document is parsed from empty text, so callers always get a usable
    // empty document.
    document.Parse(result == ELoad::Read ? text : std::string());
    return result;
}

// $HOME wins when set and non-empty; otherwise the password entry of the real user, else empty
// text.
std::string HomeFolder()
{
    const char *home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd *entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Only the folders that are missing are made; existing ones keep their modes.
bool MakeFolders(const std::string &folder)
{
    // Recurses up to the first existing folder; a parent equal to the folder stops the recursion
    // at the root. EEXIST is accepted in case the folder appeared between stat and mkdir.
    if (folder.empty())
        return true;
    struct stat info;
    // An existing path that is not a folder fails the whole chain.
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::string parent = ParentFolder(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, hence the loop; a return of 0 counts as failure
        // so the loop cannot spin.
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

void SyncFolder(const std::string &folder)
{
    // Flushing the folder makes the rename itself durable; an empty name means the current folder,
    // and errors are ignored since the file is already in place.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The settings file may be a link into a folder of dotfiles; the link stays and its target
// is replaced.
std::string ResolvedTarget(const std::string &path)
{
    char resolved[PATH_MAX];
    // When the path cannot be resolved, as for a file not yet made, it is used as given.
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// Readers see either the old file or the new one, never a part of it.
bool Save(const std::string &path, const CIniDocument &document)
{
    const std::string target = ResolvedTarget(path);
    const std::string folder = ParentFolder(target);
    if (!MakeFolders(folder))
        return false;
    // mkostemp replaces the six X's with a unique suffix and creates the file with mode 0600,
    // which a new settings file keeps.
    std::string temporary = target + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old;
    // An existing file's permission bits are copied onto the temporary file before it replaces it.
    if (stat(target.c_str(), &old) == 0)
        fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, document.Format()) && fsync(fd) == 0;
    // close is checked as well, since a write error may show only there; the rename runs only
    // after data and close both succeeded.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the target stays as it was.
    if (!ok)
        unlink(temporary.c_str());
    else
        SyncFolder(folder);
    return ok;
}

} // namespace

CSettingsStore::CSettingsStore(std::string path) : m_path(std::move(path)) {}

std::string CSettingsStore::DefaultPath()
{
    const char *named = std::getenv("ORVANE_CONFIG");
    if (named != nullptr && *named != '\0')
        return named;
    // The base directory rules ignore a relative XDG_CONFIG_HOME.
    const char *config = std::getenv("XDG_CONFIG_HOME");
    // An absolute value such as "/home/u/cfg/" gives "/home/u/cfg/orvane/registry.ini" once the
    // trailing slashes are cut.
    if (config != nullptr && config[0] == '/')
        return WithoutTrailingSlashes(config) + "/orvane/registry.ini";
    return HomeFolder() + "/.config/orvane/registry.ini";
}

bool CSettingsStore::GetString(const std::string &key, const std::string &name,
                               std::string &value) const
{
    CIniDocument document;
    // The load result is ignored: a missing or unreadable file parses as empty, so the name reads
    // as absent.
    Load(m_path, document);
    const std::string *found = document.Find(key, name);
    if (found == nullptr)
        return false;
    value = *found;
    return true;
}

bool CSettingsStore::SetString(const std::string &key, const std::string &name,
                               const std::string &value)
{
    // A line break in the key would split the "[key]" header line when written.
    if (key.empty() || key.find_first_of("\r\n") != std::string::npos)
        return false;
    CIniDocument document;
    // Only a failed read refuses; a missing file starts from an empty document that Save then
    // creates.
    if (Load(m_path, document) == ELoad::Failed)
        return false;
    document.Set(key, name, value);
    return Save(m_path, document);
}

bool CSettingsStore::DeleteKey(const std::string &key)
{
    CIniDocument document;
    const ELoad loaded = Load(m_path, document);
    if (loaded == ELoad::Missing)
        return true;
    if (loaded == ELoad::Failed)
        return false;
    // A false from RemoveKey skips the rewrite and returns true; otherwise the result is that of
    // Save.
    return !document.RemoveKey(key) || Save(m_path, document);
}

const std::string &CSettingsStore::Path() const
{
    return m_path;
}
