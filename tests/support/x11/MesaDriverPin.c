/* Preloaded (LD_PRELOAD) into the programs that tests start under the leak check: keeps
 * Mesa's software driver loaded for the whole run. A program whose last GLX connection
 * closes has Mesa unload the driver, and the driver's allocations are left where the leak
 * check finds them without a module to name (see MesaDriverStaysLoaded.h). Loaded here
 * with RTLD_NODELETE, the driver stays mapped after Mesa lets it go. */
#include <dlfcn.h>

__attribute__((constructor)) static void PinMesaDriver(void) { dlopen(ORVEL_MESA_DRIVER, RTLD_NOW | RTLD_NODELETE); }
