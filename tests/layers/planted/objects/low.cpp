// A unit of the lower library that calls one of the higher: the symbol check must refuse it.
namespace high {
int above();
}  // namespace high

namespace low {
int below() { return high::above() + 1; }
}  // namespace low
