// The scope of paths used as written.
#include "platform/files/exact_names.h"

namespace kob::files {
namespace {

thread_local int depth = 0;

}  // namespace

ExactNames::ExactNames() { ++depth; }
ExactNames::~ExactNames() { --depth; }
bool ExactNames::active() { return depth > 0; }

}  // namespace kob::files
