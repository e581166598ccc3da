// Fuzzes the reader of the data-table files (common/template/loader.h) through the whole check a
// table file passes before it is installed: the JSON, the field list, every row's values by their
// field's type, the ids, and the table's own check of its rows together. The first byte picks the
// table (its place in the load order); the rest is the file. A file is refused with a message that
// names it, or gives a table whose rows are those of the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/template/data/gametemplate.h"
#include "common/template/loader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietPlatform();
    namespace template_ = common::template_;
    const auto& schemas = template_::data::gametemplate::schemas();
    fuzz::Bytes input{data, size};
    const template_::Schema& schema = *schemas[input.byte() % schemas.size()];

    std::string error;
    const std::unique_ptr<template_::Table> table =
        template_::parseTable(schema, input.rest(), "fuzz", &error);
    if (!table) {
        fuzz::require(error.starts_with("data file fuzz: ") && error.size() > 16,
                      "a refused file without a message naming it: " + error);
        return 0;
    }
    fuzz::require(table->name == schema.name, "the table does not carry its schema's name");
    for (const auto& [id, row] : table->data)
        fuzz::require(id > 0 && row.id() == id, "a row under another id than its own");
    return 0;
}
