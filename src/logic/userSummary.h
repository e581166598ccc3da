// Another player's summary, asked for and handed to the one screen that asked. The server answers
// each `getSimpleUserInfo` on the one connection, in request order, either with a summary (pushed
// on the bus as "simple_user_info", which every screen hears) or with a refusal that names no
// player. A request here takes only the summary whose `charId` is its own, so another screen's
// answer never reaches it; a refusal ends the oldest open request; no answer within the spinner's
// 5 s ends it too. Each request belongs to a scope its screen holds while open: once the scope is
// gone the request's waiter never runs.
//
// Owns the open requests (oldest first), their time-outs and the one bus listener, held only while
// a request is open. Screens (through their ScreenLife) ask; the summary handler reports refusals.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/json.h"

namespace logic::userSummary {

// As long as the spinner waits before it closes by itself.
inline constexpr double kTimeoutSeconds = 5.0;

// A screen's hold on its requests: drop it (or let it go) and they end unheard.
using Scope = std::shared_ptr<const bool>;
Scope newScope();

// The summary, or nothing when the server refused or did not answer in time.
using Done = std::function<void(const std::optional<Json>& summary)>;

// Sends getSimpleUserInfo(charId) and opens the busy spinner, as listening for the summary does.
// done runs once, at the answer, the refusal or the time-out, unless the scope is gone by then.
void requestSummary(std::int64_t charId, const Scope& scope, Done done);

// The server refused the oldest open request ("玩家不存在", or an answer it could not read).
void onRefused();

// How many requests wait for an answer (scopes gone included: their answers are still due).
std::size_t openRequests();

void reset();

}  // namespace logic::userSummary
