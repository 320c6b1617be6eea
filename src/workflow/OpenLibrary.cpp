#include "workflow/OpenLibrary.h"
