// The event bus seen from outside, for checks that screens left nothing listening: every name's
// listener count (names with none left out). Kept apart from event.h, which every screen includes.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace logic::event {

std::vector<std::pair<std::string, std::size_t>> listenerCounts();

}  // namespace logic::event
