// What the fuzz targets share: a quiet, fresh platform (no printed lines, a writable folder of
// the process's own, the packaged resources), the check that turns a broken property into a
// crash libFuzzer keeps the input of, and a reader of the bytes libFuzzer hands a target.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: printed lines go nowhere (a target prints on every refused input, which
// would cost most of the run), a writable folder of the process's own is made (removed at exit),
// and the resources are the packaged ones of the source tree.
void quietPlatform();

// The writable folder of quietPlatform, ending in "/".
const std::string& writableFolder();

// A property of the reader that does not hold: prints what and aborts, so that libFuzzer stops
// and keeps the input.
[[noreturn]] void broken(std::string_view what);
inline void require(bool holds, std::string_view what) {
    if (!holds) broken(what);
}

// The bytes of one input, taken from the front.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;

    // The next byte, 0 when none is left.
    std::uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string_view rest() const { return {reinterpret_cast<const char*>(data), size}; }
};

// The text up to the first `end` (all of it when there is none); `rest` keeps what follows it.
std::string_view takeUntil(std::string_view& rest, char end);

}  // namespace fuzz
