// The campaign chapters: main line, timed and key chapters.
// Rows are read through the data root (common/template/gamedata.h) as "battleChapter".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::battleChapter {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::battleChapter
