// The Linux module hooks ModuleEntry and ModuleExit: they count loads and unloads together
// with InitDll and ExitDll (ModuleEntry.cpp). Any thread.
#include "ModuleLoads.h"
#include "pluginterfaces/base/fplatform.h"

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void*) { return orvelvst3::EnterModule(); }
SMTG_EXPORT_SYMBOL bool ModuleExit() { return orvelvst3::ExitModule(); }

}  // extern "C"
