#include "loader/textConvert.h"
