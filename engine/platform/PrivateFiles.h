#pragma once
// Files only their owner may read: the settings store holds the key of the player's
// online account, so neither it nor the folder it lives in is open to other local users.
#include <string>

namespace eng {

// Creates the folder (and its parents) when missing; a folder made here is owner-only.
// `tighten` also takes group and other access away from an existing folder: only for
// folders that belong to this program, never for one the user named. False on failure.
bool preparePrivateDirectory(const std::string& path, bool tighten);

// Creates an empty owner-only file when none is there, or takes group and other access
// away from an existing one. Quietly does nothing where it cannot (a read-only disk).
void restrictToOwner(const std::string& path);

}  // namespace eng
