// The converters of record values to shown texts for the data-bound loader; none is written yet.
#pragma once

namespace loader::textConvert {}  // namespace loader::textConvert
