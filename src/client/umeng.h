// The analytics calls: each function reports one kind of usage (profile and level, campaign
// points started, won and lost, purchases and uses, payment requests and payments, counted events)
// to the native analytics class of iOS and of Android under its own name, every value as text.
// Owns `payOrderId`, the order of the last payment request not yet reported as paid. Called from
// many units; nothing is answered and nothing fails its caller.
//
// Arguments are values as the callers have them: numbers, texts, flags, or null for a missing one.
#pragma once
#include <optional>
#include <string>

#include "platform/json.h"

namespace umeng {

inline constexpr const char* iosClass = "umeng";
inline constexpr const char* androidClass = "cc/quilmarch/tavo/umeng";

// The text a value is sent as: "6", "0.6", "nil" for a missing value, "true"/"false".
std::string textOf(const Json& value);

const std::optional<std::string>& payOrderId();
void reset();

void umengPay(const Json& cash, const Json& source, const Json& coin);
void umengChargeRequest(const Json& orderId, const Json& productId, const Json& price,
                        const Json& amount, const Json& payType);
void umengChargeSuccess();
void umengBuy(const Json& item, const Json& amount, const Json& price);
void umengUse(const Json& item, const Json& amount, const Json& price);
void umengStartLevel(const Json& level);
void umengFinishLevel(const Json& level);
void umengFailLevel(const Json& level);
void umengUserLevel(const Json& level);
void umengUserInfo(const Json& userId, const Json& sex, const Json& age, const Json& platform);
void umengUserInfo2(const Json& userId, const Json& age, const Json& sex, const Json& source,
                    const Json& level, const Json& server, const Json& comment);
void umengUserInfo3(const Json& userId, const Json& userName, const Json& sex);
void umengUserName(const Json& userName);
void umengVersion(const Json& version);
void umengEvent(const Json& eventId);
void umengEventLB(const Json& eventId, const Json& eventLabel);
void umengEventBegin(const Json& eventId);
void umengEventEnd(const Json& eventId);
void umengEventDurations(const Json& eventId, const Json& millisecond);
void umengBonusCoin(const Json& coin, const Json& source);
void umengBonusItem(const Json& item, const Json& amount, const Json& price, const Json& source);
void umengStartTask(const Json& task, const Json& type);
void umengFinishTask(const Json& task);
void umengFailTask(const Json& task, const Json& reason);

}  // namespace umeng
