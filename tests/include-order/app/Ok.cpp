#include "content/Below.h"
