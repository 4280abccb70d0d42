// The interface ids of the Linux run loop's interfaces (Steinberg::Linux), which only the
// Linux SDK declares.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg::Linux {
DEF_CLASS_IID(IEventHandler)
DEF_CLASS_IID(IRunLoop)
DEF_CLASS_IID(ITimerHandler)
}  // namespace Steinberg::Linux
