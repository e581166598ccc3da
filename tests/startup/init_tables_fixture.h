// The game start with tables of a few rows, for the derived fields and the point check.
#pragma once
#include <memory>
#include <string>

#include "common/template/loader.h"
#include "init_fixture.h"
#include "platform/json.h"

namespace initTest {

class GameStartTables : public GameStart {
protected:
    // A table of the schema whose rows are the given objects; fields an object leaves out are blank.
    static std::unique_ptr<common::template_::Table> rows(const common::template_::Schema& schema,
                                                          const Json& objects);
    // A battle point of one group with the given monster and boss lists.
    static Json point(int id, const std::string& monsters, const std::string& bosses);
    // Installs the given battle points with a few equipment, magic stone, monster and dungeon rows.
    void install(Json points);
    // A field of a row, or "absent".
    static Json field(const char* table, int id, const char* name);
};

}  // namespace initTest
