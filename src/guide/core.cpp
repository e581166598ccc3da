/*
 * Keeps one set of guide ids for the run, filled from server messages and local finishes and
 * emptied by the registered reset.
 */
#include "guide/core.h"

#include <optional>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "platform/resets.h"

namespace guide::core {

namespace {

namespace sys = common::system::core;

std::set<long long>& list() {
    static std::set<long long> l;
    return l;
}

}  // namespace

const std::set<long long>& finishList() { return list(); }

bool isFinished(long long id) { return list().count(id) != 0; }

void finishedGuide(long long id) {
    // Marked before the call, so isFinished answers true at once.
    list().insert(id);
    sys::call(logic::interface::setGuideFinish, id);
}

void onSetGuideSucceed(const Json& id) {
    const std::optional<long long> n = common::template_::wholeNumber(id);
    if (!n) {
        sys::print("onSetGuideSucceed: not a guide id, ignored", id);
        return;
    }
    list().insert(*n);
}

void onGetGuideFinishList(const Json& entries) {
    // The set is changed in place, so a caller holding the reference from finishList() sees the
    // new content and must not keep iterators into it.
    list().clear();
    if (!entries.is_array()) return;
    for (const Json& entry : entries) {
        const std::optional<long long> n = common::template_::wholeNumber(entry);
        if (!n) {
            sys::print("onGetGuideFinishList: not a guide id, skipped", entry);
            continue;
        }
        list().insert(*n);
    }
}

void reset() { list().clear(); }

TAVO_RESET(reset);

}  // namespace guide::core
