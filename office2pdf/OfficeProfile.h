#pragma once
// The office's private profile, kept between calls in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache, then "orvane/office-profile"), so that only the first call
// pays for making it. One office at a time may use it: a lock file beside it is held while an
// office runs on it, and a call that finds it taken gets no kept profile (its office then uses
// a fresh one in its run folder).

#include <string>

// The folder that holds the kept profile and its lock; empty when there is no home to put it in.
std::string ProfileCacheFolder();

class COfficeProfile
{
public:
    COfficeProfile() = default;
    ~COfficeProfile();
    COfficeProfile(const COfficeProfile &) = delete;
    COfficeProfile &operator=(const COfficeProfile &) = delete;

    // Takes the kept profile's lock, creating the cache folder (mode 0700) on first use. The
    // profile's path, or empty when the folder cannot be made or another call holds the lock.
    std::string Acquire();
    // Deletes the profile's contents (for a damaged one); the office makes it anew on its start.
    void Discard();
    void Release();

private:
    int m_lock = -1;
    std::string m_profile;
};
