// A unit of the higher library.
namespace high {
int above() { return 1; }
}  // namespace high
