// Packing the memo file: the memos the records still point to are copied to a
// new memo file, which then takes the old one's place; blocks no record points
// to (memos replaced, records deleted, writers stopped before their record)
// are left behind.
#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {

bool Table::packMemos(uint32_t records, Ref<ErrorObject>& err) {
  if (!memo_) return true;
  const std::string path = memoPath(path_);
  const std::string work = path + ".new";
  if (!MemoFile::create(fs_, work, static_cast<int>(memo_->blockSize()), err)) return false;
  std::unique_ptr<MemoFile> packed = MemoFile::open(fs_, work, false, err);
  if (!packed) return false;
  std::vector<std::string> rewritten;
  rewritten.reserve(records);
  std::string rec, text;
  for (uint32_t r = 1; r <= records; ++r) {
    if (!readRecord(r, rec, err)) return false;
    for (int field = 0; field < static_cast<int>(layout_.fields().size()); ++field) {
      if (layout_.fields()[static_cast<size_t>(field)].type != 'M') continue;
      uint32_t block = layout_.memoBlock(rec, field);
      if (!block) continue;
      if (!memo_->read(block, text, err) || !packed->write(text, block, err)) return false;
      layout_.setMemoBlock(rec, field, block);
    }
    rewritten.push_back(rec);
  }
  packed.reset();
  memo_.reset();
  std::error_code ec;
  if (!fs_.rename(work, path, ec)) {
    err = tableError(eg::kWrite, sub::kWrite, ec.value(), path, "Impossibile sostituire il file dei memo");
    return false;
  }
  memo_ = MemoFile::open(fs_, path, false, err);
  if (!memo_) return false;
  holdMemoAllocation();
  for (uint32_t r = 1; r <= records; ++r)
    if (!writeRecord(r, rewritten[r - 1], err)) return false;
  return true;
}

}  // namespace kob::dbf
