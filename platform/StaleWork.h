#pragma once
// Work files and folders carry the process that owns them in their names ("<marker><pid>-"
// and a random part), so that a later run can tell the leftovers of a killed run from the
// work of a run still going, and remove them.

#include <string>

// The markers: run folders in the temporary root, batch folders and part files beside the
// output.
extern const char *const g_runFolderMarker;   // "orvane-run-"
extern const char *const g_batchFolderMarker; // ".orvane-batch-"
extern const char *const g_partFileMarker;    // ".part-", after the hidden output name

// `marker` followed by this process's id and a dash.
std::string OwnedPrefix(const std::string &marker);
// The owning process named in `name`, or 0 when the name carries none of the markers.
long OwnerOf(const std::string &name);
// Removes the entries of `folder` that belong to this user and name an owner that is gone
// (whole trees for folders, never following a link). Returns how many were removed.
int RemoveStaleWork(const std::string &folder);
// RemoveStaleWork once per folder and process: cheap to call before every file.
void RemoveStaleWorkOnce(const std::string &folder);
