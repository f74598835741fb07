// Error objects of the table engine: the subsystem name, the subcodes the
// open recovery tells apart, and one builder that names the file.
#pragma once

#include <string>

#include "platform/core/error.h"

namespace kob::dbf {

inline constexpr const char* kSubsystem = "DBFCDX";

// Driver subcodes.
namespace sub {
constexpr int kTableOpen = 1001;
constexpr int kMemoOpen = 1002;
constexpr int kIndexOpen = 1003;
constexpr int kCreate = 1004;
constexpr int kRead = 1010;
constexpr int kWrite = 1011;
constexpr int kCorrupt = 1012;
constexpr int kIndexStale = 1013;  // the index may be out of step with the table: rebuild it
constexpr int kDataType = 1020;
constexpr int kDataWidth = 1021;
constexpr int kUnlocked = 1022;
constexpr int kReadOnly = 1025;
constexpr int kAppendLock = 1024;
constexpr int kNoField = 1030;
constexpr int kNoOrder = 1050;
constexpr int kExpression = 1060;
constexpr int kNoTable = 1070;
constexpr int kDupAlias = 1111;
}  // namespace sub

// OS codes the framework tests.
namespace oscode {
constexpr int kNotFound = 2;
constexpr int kSharing = 32;
}  // namespace oscode

// An error of the engine: subsystem "DBFCDX", the file it concerns.
Ref<ErrorObject> tableError(int genCode, int subCode, int osCode, std::string fileName,
                            std::string description, std::string operation = {});

}  // namespace kob::dbf
