/*
 * Keeps one process-wide hook and turns whatever was thrown into a text for it. The guards catch,
 * reportCurrentException extracts the message and reportError delivers it.
 */
#include "platform/engine/errorhook.h"

#include <exception>

#include "platform/engine/console.h"

namespace platform::engine {
namespace {

// Built on first use, so a hook may be set during static initialisation.
ErrorHook& currentHook() {
    static ErrorHook hook;
    return hook;
}

// Rethrows to sort by type; the pointer must not be null.
std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s;
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

ErrorHook setErrorHook(ErrorHook hook) {
    ErrorHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

void reportError(const std::string& message) {
    const ErrorHook& hook = currentHook();
    if (!hook) {
        writeLine("ERROR: " + message);
        return;
    }
    try {
        hook(message);
    } catch (...) {
        // Printed directly, since calling the failing hook again could recurse without end.
        writeLine("ERROR: " + message);
        writeLine("ERROR in the error hook: " + messageOf(std::current_exception()));
    }
}

void reportCurrentException() { reportError(messageOf(std::current_exception())); }

bool callGuarded(const std::function<void()>& function) {
    try {
        function();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

}  // namespace platform::engine
