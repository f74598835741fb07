// Swaps two record buffers for the life of a scope: the table's buffer then
// holds another record (an old one, one read from the file) for its orders'
// key expressions, and gets its own back however the scope ends.
#pragma once

#include <string>

namespace kob::dbf {

class BufferSwap {
 public:
  BufferSwap(std::string& a, std::string& b) : a_(a), b_(b) { a_.swap(b_); }
  ~BufferSwap() { a_.swap(b_); }
  BufferSwap(const BufferSwap&) = delete;
  BufferSwap& operator=(const BufferSwap&) = delete;

 private:
  std::string& a_;
  std::string& b_;
};

}  // namespace kob::dbf
