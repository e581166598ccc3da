// A fixture for the battle journal's tests: a fresh platform whose writable folder holds a real
// file database with the journal's tables, a test cipher key, and a resume file owner; and a
// second connection to the same file, which shows what a flush has really written to disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/data.h"
#include "battle/ruleFixture.h"
#include "logic/db.h"

namespace support {

// The test's cipher key (hex), never a deployment's.
inline constexpr const char* testCipherKey =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

struct diskRow {
    int64_t id;
    int64_t type;
    std::string param;
    friend bool operator==(const diskRow&, const diskRow&) = default;
};

class JournalFixture : public RuleFixture {
protected:
    void SetUp() override;
    // The journal's rows as another connection reads them from the file.
    std::vector<diskRow> rowsOnDisk() const;
    // The status table as another connection reads it: key code -> value.
    std::vector<std::pair<int64_t, std::string>> statusOnDisk() const;

    int64_t charId = 7001;
    int64_t bundle = 3005;
};

}  // namespace support
