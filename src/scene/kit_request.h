// The screen kit's request record: the one way a screen waits for the game server's answer to a
// request it sent. One request at a time (a press while one waits sends nothing), the busy spinner
// while it waits, and a time limit: when no answer has come by then the spinner closes, a box says
// that the server did not answer and the screen takes input again. The request is not forgotten at
// the limit: an answer that still comes is taken as late and applied in full by the screen, as an
// answer in time would be, never half.
//
// Owns nothing of its own: each Request belongs to the screen (or the waiting scene) that declares
// it, in its module state; the screen sends through it, and the screen or the handler that
// receives the answer tells it the answer came. Its exit (the screen's exit) stops its timer and
// spinner and forgets the request.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/scheduler.h"

namespace scene::kit {

// Seconds a request waits for its answer: the busy spinner's own time.
inline constexpr double kRequestLimit = 5;
// The box at the limit.
inline constexpr const char* kNoAnswerText = "服务器未响应，请稍后重试";
// The box of an answer that cannot be read (a record that is not one, a field of the wrong kind).
inline constexpr const char* kBadAnswerText = "服务器返回的数据有误，请稍后重试";

struct Request {
    double limit = kRequestLimit;
    std::string noAnswerText = kNoAnswerText;  // empty: no box at the limit (the screen reopens)
    // The busy spinner (scene/loadingMin) while it waits; false where the screen shows its own
    // wait (the loading scene).
    bool spinner = true;
    // Runs when the gate opens without a usable answer (the limit, a refusal the screen was told
    // of, an unreadable answer): the screen takes input again (its buttons, its pending marks).
    std::function<void()> reopen;
    // The box's button after the limit or an unreadable answer (none: it only closes): the step
    // that leaves a scene with nothing more to wait for, such as the way to the hub.
    std::function<void()> afterBox;

    enum class Phase { idle, waiting, overdue };
    Phase phase = Phase::idle;
    std::string name;  // what was sent, for the printed lines
    platform::engine::TimerGroup timers;
};

// How an answer stands to the record's request.
enum class Arrival {
    unasked,  // nothing was asked (or the screen has left): the answer is no answer of this screen's
    inTime,   // the answer of the request that waits
    late,     // the answer of a request given up at the limit: the screen applies it in full
};

// Sends: runs transmit with the gate closed, opens the spinner and starts the limit. Refused (printed,
// transmit not run, false) while a request waits. A request given up at the limit is forgotten: its
// late answer would be taken as this one's, which the server answers in turn.
bool send(Request& request, const std::string& name, const std::function<void()>& transmit);
// The gate is closed: a request waits for its answer.
bool waiting(const Request& request);
// A request waits or was given up at the limit and may still be answered.
bool expecting(const Request& request);

// The answer came: the gate opens, the limit stops and the spinner closes (when one waited).
Arrival answered(Request& request);
// The server refused the request (the handler shows its text): as answered, and the screen
// reopens.
Arrival refused(Request& request);
// The answer came but cannot be read: the gate opens, the spinner closes, the box says so (with
// text, or kBadAnswerText), the screen reopens and the box's button runs afterBox. unasked, with no
// box, when nothing was asked.
Arrival unreadable(Request& request, const std::string& text = kBadAnswerText);

// The screen has left: the limit stops, a spinner opened for the request closes, and the request is
// forgotten (a later answer is unasked). Safe twice.
void exit(Request& request);

}  // namespace scene::kit
