#pragma once

#include <chrono>
#include <filesystem>

namespace crashreport {

// A copy of the program that was killed outright (kill -9, a power cut) leaves its private folder behind, with the
// player's name, address, description, log and dump in it. The next run removes such folders from the temporary
// folder: only this program's own ("kestrany-" and six letters or digits), only folders of this user (not links),
// and only ones no running copy uses: a running copy holds a lock on its folder, and a folder younger than
// minimumAge is left too, as its copy may not have locked it yet. Returns how many it removed.
int RemoveAbandonedPrivateFolders(const std::filesystem::path& base, std::chrono::seconds minimumAge);

// The same in the temporary folder a report is written to, for folders over a minute old.
int RemoveAbandonedPrivateFolders();

// "kestrany-" followed by exactly the six letters or digits the folder's creation fills in.
bool IsPrivateFolderName(const std::string& name);

} // namespace crashreport
