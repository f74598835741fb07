// Opening tables by their dictionary names: NETUSE (one open with the
// recovery of missing, damaged and locked files), VRL_DBFCREATE, VRL_DBOPEN,
// GETAREA, GETARALIAS, NETAPRFILE and REBUILD.
//
// Recovery of an open (errors of the engine, subsystem "DBFCDX"):
//   table file missing (1001/1021 with 21/33, OS 2 or 0, and no file): the
//     table is created from its definition and opened again;
//   table file present but unreadable the same way: "Archivio <alias>
//     danneggiato" with the file name; the file is left as it is; false;
//   memo file missing (1002/21/2): the No/Yes question on regenerating;
//   held exclusively elsewhere (1001/21/32): "Archivio <alias> bloccato da un
//     altro utente." Retry/Cancel;
//   anything else: handed to the error handler that was active before.
// A failure sets the network-error flag. Indexes are built only with the
// table open exclusively: a shared open that needs a build reopens the table
// exclusively for it, then reopens it as asked.
//
// A table read in record order alone (no seek, no order, no write) may be
// opened without its index file: nothing of its indexes is read, checked or
// rebuilt then; the next open that wants them does that.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"
#include "vorlan/data/table_definition.h"

namespace kob::data {

inline constexpr const char* kDefaultDriver = "DBFCDX";

struct UseRequest {
  std::string file;
  std::string alias;  // empty: the file's base name
  bool exclusive = false;
  std::string driver;
  const TableDefinition* definition = nullptr;  // what a missing table is created from
};

struct OpenRequest {
  std::string name;
  bool exclusive = false;
  bool rebuild = false;
  bool pack = false;
  std::string alias;  // empty: the name
  std::string file;   // empty: from the definition
  bool withoutIndex = false;  // read in record order alone: the index file is left closed
};

bool netUse(Runtime& rt, const UseRequest& req);
bool createTable(Runtime& rt, std::string_view file, const TableDefinition& def);
bool dbOpen(Runtime& rt, const OpenRequest& req);
bool getArea(Runtime& rt, std::string_view name, bool reopen, bool exclusive);
// A second copy under `alias`, optionally from `folder` (the default folder is
// switched for the open only) and file name `file`.
bool getAreaAlias(Runtime& rt, std::string_view name, std::string_view alias, std::string_view folder,
                  std::string_view file, bool exclusive, bool reopen);
// Names joined by "§" ("*" in front: exclusive). At the first failure every
// open table is closed and false is returned.
bool netAprFile(Runtime& rt, std::string_view list);
// The same for tables read in record order alone: each opened without its
// index file (one open already stays as it is, but for a "*" reopen).
bool netAprFileWithoutIndexes(Runtime& rt, std::string_view list);
// Reopens exclusively, packs when asked, recreates every index; leaves the
// table closed.
bool rebuildTable(Runtime& rt, std::string_view name, bool pack = false);

}  // namespace kob::data
