// The data conversions of the upgrade steps, each on the open company
// folder. A conversion with nothing to do succeeds without writing; those
// that delete or move data act only while the folder's version record is
// older than the step's version and the table has the old structure.
#pragma once

#include <string>

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::archives {

class UpgradeLog;

// The "#100" version of the folder's code table; "" when there is none.
std::string archiveRecordVersion(Runtime& rt);
// Whether the folder still stands before `version` (a folder without
// version record is current).
bool olderThan(Runtime& rt, const char* version);
// The table file of `alias` as it stands (no index, no structure check),
// opened exclusively under the alias "__OLD"; nothing when missing.
dbf::WorkArea* storedTable(Runtime& rt, const char* alias);
void closeTable(Runtime& rt, const char* alias);
// Whether the table file of `alias` is in the folder.
bool hasTable(Runtime& rt, const char* alias);

bool dropMovOldIndex(Runtime& rt, UpgradeLog& log);
bool dropOldAnnualVat(Runtime& rt, UpgradeLog& log);
bool municipalityCodes(Runtime& rt, UpgradeLog& log);
bool keepBankFields(Runtime& rt, UpgradeLog& log);
bool writeIbanFromBankFields(Runtime& rt, UpgradeLog& log);
bool numberAssets(Runtime& rt, UpgradeLog& log);
bool defaultDocumentType(Runtime& rt, UpgradeLog& log);
bool widenRea(Runtime& rt, UpgradeLog& log);
bool dropOldIndexes(Runtime& rt, UpgradeLog& log);
bool legalPersonsAndPasswords(Runtime& rt, UpgradeLog& log);
bool publicAdministrationCodes(Runtime& rt, UpgradeLog& log);
bool moveMailContinuation(Runtime& rt, UpgradeLog& log);
bool defaultEinvoiceKind(Runtime& rt, UpgradeLog& log);
bool nationalities(Runtime& rt, UpgradeLog& log);
bool noteNarrowInvoiceNumbers(Runtime& rt, UpgradeLog& log);
bool widenInvoiceNumbers(Runtime& rt, UpgradeLog& log);
bool alignSdiNumbers(Runtime& rt, UpgradeLog& log);
bool swapVatNatureFlags(Runtime& rt, UpgradeLog& log);

}  // namespace kob::archives
