// Registers nothing.
namespace support {
void resetAllUnits() {}
}  // namespace support
