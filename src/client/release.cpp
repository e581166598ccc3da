/*
 * Reads the deployment's "release" entry into a Record, all or nothing: one flag of the wrong type
 * discards those already read and yields nullopt.
 */
#include "client/release.h"

#include "common/system/core.h"

namespace release {
namespace {

// A missing field counts as false; a field that is not a flag makes the record unusable.
bool readFlag(const Json& record, const char* name, bool& flag) {
    const auto found = record.find(name);
    if (found == record.end()) {
        // Written out because Record starts with release true: an entry of {"appstore": true}
        // loads as release false and appstore true, whereas a deployment without the entry yields
        // nullopt.
        flag = false;
        return true;
    }
    if (!found->is_boolean()) return false;
    flag = found->get<bool>();
    return true;
}

}  // namespace

std::optional<Record> load(const Json& deployment) {
    if (!deployment.is_object()) return std::nullopt;
    const auto found = deployment.find("release");
    if (found == deployment.end()) return std::nullopt;
    Record record;
    if (!found->is_object() || !readFlag(*found, "release", record.release) ||
        !readFlag(*found, "appstore", record.appstore) ||
        !readFlag(*found, "isSelfServer", record.isSelfServer)) {
        common::system::core::print(
            "the release record of the deployment is malformed; using the "
            "release defaults");
        return std::nullopt;
    }
    return record;
}

}  // namespace release
