#include "widget/loader/textConvert.h"
