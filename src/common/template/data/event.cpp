/*
 * Lays out the event table and decodes the outcome texts of its two choices. Decoding splits
 * twice, first into entries and then into a type and a value; the types are passed on
 * uninterpreted.
 */
#include "common/template/data/event.h"

#include "common/template/listtext.h"

namespace common::template_::data::event {

const Schema& schema() {
    using enum FieldType;
    // No check is given here, so a malformed outcome text is first noticed when decodeOutcome
    // reads it.
    static const Schema table{"event",
                              {{"id", integer},
                               {"groupId", integer},
                               {"start", integer},
                               {"name", text},
                               {"badgeId", integer},
                               {"lv1", integer},
                               {"roleId", integer},
                               {"lv2", integer},
                               {"fragmentDrop", integer},
                               {"description", text},
                               {"optionsA", text},
                               {"answerA", text},
                               {"eventA", text},
                               {"optionsB", text},
                               {"answerB", text},
                               {"eventB", text}}};
    return table;
}

// One bad entry discards the whole outcome: "1;5|2" fails at entry 2, which has one value instead
// of two. On success why is left untouched.
std::optional<std::vector<outcome>> decodeOutcome(std::string_view text, std::string* why) {
    std::vector<outcome> entries;
    const std::vector<std::string> pieces = listtext::split(text, '|');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string reason;
        const auto values = listtext::wholes(pieces[i], ';', &reason);
        if (!values) {
            // The inner parser knows only its own piece, so the entry's number, counted from 1, is
            // added here.
            if (why) *why = "entry " + std::to_string(i + 1) + ": " + reason;
            return std::nullopt;
        }
        if (values->size() != 2) {
            if (why) *why = listtext::countFault(i, values->size(), "2");
            return std::nullopt;
        }
        entries.push_back({(*values)[0], (*values)[1]});
    }
    return entries;
}

}  // namespace common::template_::data::event
