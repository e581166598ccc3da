/*
 * Writes a node tree as an SVG file named after the running test and the given name, when the
 * environment asks for it. A file that cannot be written costs a printed line and an empty result,
 * not the test.
 */
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/console.h"
#include "platform/engine/treeDump.h"

namespace support {
namespace {

// Test names may hold '/' (parameterised tests); file names keep letters, digits, '.', '-', '_'.
std::string fileNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        // Works byte by byte: "Suite/0" becomes "Suite_0", and a two-byte UTF-8 letter becomes two
        // underscores.
        out += keep ? c : '_';
    }
    return out;
}

}  // namespace

std::optional<std::string> savePicture(const platform::engine::Node& node, const std::string& name) {
    const char* wanted = std::getenv("TAVO_PICTURES");
    // An empty variable counts as off, like an unset one.
    if (!wanted || !*wanted) return std::nullopt;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test gtest has no current test info and gives null.
    const std::string test =
        info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    const std::filesystem::path folder = std::filesystem::path(TAVO_BINARY_DIR) / "pictures";
    const std::filesystem::path file = folder / (fileNamePart(test) + "-" + fileNamePart(name) + ".svg");
    // The error code keeps a folder failure from throwing; the open then fails and the check after
    // close reports it.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The canvas is the screen's: the design size the start-up (or the test) took from it.
    out << platform::engine::svgPicture(node);
    out.close();
    if (!out) {
        platform::engine::writeLine("picture not written: " + file.string());
        return std::nullopt;
    }
    platform::engine::writeLine("picture: " + file.string());
    return file.string();
}

}  // namespace support
