/*
 * Reports usage by logging a call and passing it under the same name to the native classes. Most
 * functions go through send, which logs the values and then delivers them as text, to both
 * platforms or to Android alone. Those whose logged values differ from the delivered ones call log
 * and the delivery separately. The pending order id is the one shared state: umengChargeRequest
 * sets it, and umengChargeSuccess, called directly or through umengPay, reports and clears it, so
 * the request has to come first.
 */
#include "client/umeng.h"
#include "platform/resets.h"

#include <utility>
#include <vector>

#include "common/system/core.h"
#include "client/iosBridge.h"
#include "platform/host/bridges.h"

namespace umeng {
namespace {

using Field = std::pair<const char*, Json>;
using Fields = std::vector<Field>;

// Returned by reference, so callers assign or reset the shared order in place. An empty optional
// means that no request is pending; an id of "" still counts as an order.
std::optional<std::string>& orderState() {
    static std::optional<std::string> orderId;
    return orderId;
}

// Logs the call: its name and each argument, tab-joined; a secret field shows its name only.
void log(const char* name, const Fields& fields) {
    std::string line = name;
    for (const auto& [key, value] : fields) {
        line += "\t";
        // A visible value is printed without its key, so the order of the fields is what
        // identifies it in the line.
        line += iosBridge::isSecretField(key) ? std::string(key) + "=<hidden>" : textOf(value);
    }
    common::system::core::print(line);
}

enum class Targets { both, androidOnly };

// Hands the converted fields to the iOS class as a dictionary and to the Android class as a list.
void deliver(const char* name, const Fields& fields, Targets targets = Targets::both) {
    // The list carries no keys: the Android method gets its arguments by position, so reordering
    // the fields at a call site changes what is sent there. The dictionary is looked up by key.
    Json dictionary = Json::object();
    Json list = Json::array();
    for (const auto& [key, value] : fields) {
        dictionary[key] = textOf(value);
        list.push_back(textOf(value));
    }
    // The running platform is not checked here; targets only decides whether the iOS call is made
    // as well.
    if (targets == Targets::both) iosBridge::callStaticMethod(iosClass, name, dictionary);
    platform::host::androidCallStaticMethod(androidClass, name, list);
}

void send(const char* name, const Fields& fields, Targets targets = Targets::both) {
    log(name, fields);
    deliver(name, fields, targets);
}

// The level calls log the level as given and send "" for a missing one.
void sendLevel(const char* name, const Json& level) {
    // A null level is logged as "nil" but delivered as "", because textOf returns a string
    // unchanged. umengUserLevel goes through send instead and delivers "nil".
    log(name, {{"level", level}});
    deliver(name, {{"level", level.is_null() ? Json("") : level}});
}

}  // namespace

// Strings come back bare, without the quotes that dump would add, while lists and records become
// JSON text. Numbers go through double, which holds integers exactly up to 2^53.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "nil";
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return common::system::core::numberText(value.get<double>());
    return value.dump();
}

const std::optional<std::string>& payOrderId() { return orderState(); }
// Drops a pending order without reporting it.
void reset() { orderState().reset(); }

void umengPay(const Json& cash, const Json& source, const Json& coin) {
    send("umengPay", {{"cash", cash}, {"source", source}, {"coin", coin}});
    // Settles the pending order after the payment itself: following a request for "A1", this
    // reports "A1" as paid. With no order pending, only the payment is sent.
    umengChargeSuccess();
}

void umengChargeRequest(const Json& orderId, const Json& productId, const Json& price,
                        const Json& amount, const Json& payType) {
    // A request without an order id leaves nothing to match a payment to.
    if (orderId.is_null()) {
        orderState().reset();
    } else {
        // Kept as text, so a numeric id 6 is later reported as "6". A new request replaces an
        // order that is still pending.
        orderState() = textOf(orderId);
    }
    send("umengChargeRequest", {{"orderId", orderId},
                                {"productId", productId},
                                {"price", price},
                                {"amount", amount},
                                {"payType", payType}});
}

void umengChargeSuccess() {
    std::optional<std::string>& orderId = orderState();
    if (orderId) send("umengChargeSuccess", {{"orderId", *orderId}});
    // Clearing the order keeps it from being reported twice: a second call before the next request
    // sends nothing.
    orderId.reset();
}

void umengBuy(const Json& item, const Json& amount, const Json& price) {
    send("umengBuy", {{"item", item}, {"amount", amount}, {"price", price}});
}

void umengUse(const Json& item, const Json& amount, const Json& price) {
    send("umengUse", {{"item", item}, {"amount", amount}, {"price", price}});
}

void umengStartLevel(const Json& level) { sendLevel("umengStartLevel", level); }
void umengFinishLevel(const Json& level) { sendLevel("umengFinishLevel", level); }
void umengFailLevel(const Json& level) { sendLevel("umengFailLevel", level); }
void umengUserLevel(const Json& level) { send("umengUserLevel", {{"level", level}}); }

void umengUserInfo(const Json& userId, const Json& sex, const Json& age, const Json& platform) {
    send("umengUserInfo", {{"userId", userId}, {"sex", sex}, {"age", age}, {"platform", platform}});
}

// Age comes before sex here, the reverse of umengUserInfo; all parameters are Json, so swapped
// arguments still compile. The log shows the source and comment as passed.
void umengUserInfo2(const Json& userId, const Json& age, const Json& sex, const Json& source,
                    const Json& level, const Json& server, const Json& comment) {
    log("umengUserInfo2", {{"userId", userId},
                           {"age", age},
                           {"sex", sex},
                           {"source", source},
                           {"level", level},
                           {"server", server},
                           {"comment", comment}});
    // The native side keys its reports by this fixed source and no comment, whatever is passed.
    deliver("umengUserInfo2",
            {{"userId", userId},
             {"age", age},
             {"sex", sex},
             {"source", "ravud360"},
             {"level", level},
             {"server", server},
             {"comment", ""}},
            Targets::androidOnly);
}

void umengUserInfo3(const Json& userId, const Json& userName, const Json& sex) {
    send("umengUserInfo3", {{"userId", userId}, {"userName", userName}, {"sex", sex}});
}

void umengUserName(const Json& userName) {
    // Handed over as given, not converted.
    log("umengUserName", {{"userName", userName}});
    // A number stays a number and null stays null, where send would have turned both into text.
    // There is no iOS call.
    platform::host::androidCallStaticMethod(androidClass, "umengUserName", Json::array({userName}));
}

void umengVersion(const Json& version) { send("umengVersion", {{"version", version}}); }
void umengEvent(const Json& eventId) { send("umengEvent", {{"eventId", eventId}}); }
void umengEventLB(const Json& eventId, const Json& eventLabel) {
    send("umengEventLB", {{"eventId", eventId}, {"eventLabel", eventLabel}});
}
void umengEventBegin(const Json& eventId) { send("umengEventBegin", {{"eventId", eventId}}); }
void umengEventEnd(const Json& eventId) { send("umengEventEnd", {{"eventId", eventId}}); }
// The caller supplies the duration; umengEventBegin and umengEventEnd keep no time here from which
// it could be computed.
void umengEventDurations(const Json& eventId, const Json& millisecond) {
    send("umengEventDurations", {{"eventId", eventId}, {"millisecond", millisecond}});
}
void umengBonusCoin(const Json& coin, const Json& source) {
    send("umengBonusCoin", {{"coin", coin}, {"source", source}});
}
void umengBonusItem(const Json& item, const Json& amount, const Json& price, const Json& source) {
    send("umengBonusItem",
         {{"item", item}, {"amount", amount}, {"price", price}, {"source", source}});
}
// The three task reports are logged like the others but skip the iOS class.
void umengStartTask(const Json& task, const Json& type) {
    send("umengStartTask", {{"task", task}, {"type", type}}, Targets::androidOnly);
}
void umengFinishTask(const Json& task) {
    send("umengFinishTask", {{"task", task}}, Targets::androidOnly);
}
void umengFailTask(const Json& task, const Json& reason) {
    send("umengFailTask", {{"task", task}, {"reason", reason}}, Targets::androidOnly);
}

TAVO_RESET(reset);

}  // namespace umeng
