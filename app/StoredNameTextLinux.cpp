// Names in settings.ini on Linux: the devices' bytes.
#include "StoredNameText.h"

std::string StoredNameText(std::string bytes) { return bytes; }
