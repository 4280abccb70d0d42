#include "ScopedLocale.h"

namespace orveltest {

const char* const kCommaLocale = "cs_CZ.UTF-8";

}  // namespace orveltest
