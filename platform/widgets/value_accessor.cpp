// ValueAccessor: blocks and C++ variables as the value behind a field.
#include "platform/widgets/value_accessor.h"

#include <array>

namespace kob::widgets {

// The block is called with no argument to read and with one to write. A value that is not a block
// reads as nil and ignores writes. The runtime is held by pointer and must outlive the accessor.
ValueAccessor ValueAccessor::ofBlock(Runtime& rt, const Value& block) {
  Runtime* r = &rt;
  Value b = block;
  return ValueAccessor(
      [r, b]() -> Value {
        BlockData* data = b.asBlock();
        return data ? data->call(*r, {}) : Value();
      },
      [r, b](const Value& v) {
        BlockData* data = b.asBlock();
        if (!data) return;
        std::array<Value, 1> args{v};
        data->call(*r, args);
      });
}

ValueAccessor ValueAccessor::ofVariable(Value& slot) {
  Value* p = &slot;
  return ValueAccessor([p] { return *p; }, [p](const Value& v) { *p = v; });
}

}  // namespace kob::widgets
