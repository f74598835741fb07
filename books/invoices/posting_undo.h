// PostingUndo: the rows a posting had already added when its write failed
// half way, removed again, so that neither a purchase nor its register
// entry stays half written. New rows lock their table whole and go one
// after the other from the table's end, so a check run last under the
// locks notes where each table ends; after a failure the i-th new row of a
// table is looked for at that end + i and removed when it holds what the
// posting gave it (a row the write did not reach, or left blank, is not).
// The rows of `mov` go through the journal's gateway, the others with them.
//
//   PostingUndo undo;
//   undo.watch(posting);                      // after every other check
//   if (!JournalGateway::post(rt, posting).ok() && undo.reachedWrites()) {
//     bool removed = false;
//     const std::string failed = undo.undo(rt, posting, removed);
//   }
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "books/journal/journal_gateway.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

class PostingUndo {
 public:
  PostingUndo() = default;
  PostingUndo(const PostingUndo&) = delete;
  PostingUndo& operator=(const PostingUndo&) = delete;

  // Adds the check that notes the tables' ends; this object must outlive
  // the post.
  void watch(journal::Posting& posting);
  // Whether the post got past every check to its writes.
  bool reachedWrites() const { return reached_; }
  // After a failed post: the rows it added that are found, removed in one
  // posting. "" when done (`removed` tells whether there were any), else
  // why they could not be removed.
  std::string undo(Runtime& rt, const journal::Posting& posting, bool& removed) const;

 private:
  std::map<std::string, uint32_t> ends_;  // alias: its last record under the locks
  bool reached_ = false;
};

}  // namespace kob::invoices
