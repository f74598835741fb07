// What a company backup holds and how its archive is named.
//
// Entries: the files of the company folder whose extension begins ".db", the
// memo files (".fpt"), ".jpg", ".png" and ".p7m" files, under their bare
// names; never an index (".cdx"); the attachments table's files (names
// beginning "all") only when asked for.
// Name: prefix_company_year_YYYYMMDD_HHMMSS_user.zip, the user's name with
// every character that could name a folder or a device replaced by "_".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::archives {

bool isBackupEntry(std::string_view fileName, bool attachments);
// The entries of the folder, sorted.
std::vector<std::string> backupEntries(const std::string& folder, bool attachments);
// The user's name as it may stand in a file name: first 20 characters,
// trimmed, separators and other unsafe characters as "_".
std::string safeUserName(std::string_view name);
std::string archiveName(std::string_view prefix, std::string_view company, std::string_view year,
                        std::string_view date8, std::string_view time6, std::string_view user);
// Whether an archive's file name belongs to this company and year.
bool archiveOf(std::string_view fileName, std::string_view prefix, std::string_view company, std::string_view year);

}  // namespace kob::archives
