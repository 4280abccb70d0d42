#include "ScopedLocale.h"

namespace orveltest {

const char* const kCommaLocale = "Czech";

}  // namespace orveltest
