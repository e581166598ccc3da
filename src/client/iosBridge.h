// The client's iOS bridge over the engine's: calls a static method of a named iOS class with one
// dictionary of named fields (and an optional `callback` field) and answers a success flag and a
// value. Off iOS it answers failure and calls nothing, so callers issue the iOS and the Android
// call one after the other without testing the platform. A failed call is printed with its code's
// words. Printed arguments hide the values of fields that carry secrets. Owns no state.
#pragma once
#include <string>

#include "platform/host/bridges.h"
#include "platform/json.h"

namespace iosBridge {

struct Answer {
    bool ok = false;
    Json value;  // on failure the code
};

Answer callStaticMethod(const std::string& className, const std::string& methodName,
                        const Json& args, platform::host::BridgeCallback callback = {});

// The words printed for a failure code.
std::string errorWords(int code);

// Whether a field of this name carries a secret (a token, a session, a signature, a password, a
// key): its value is never printed.
bool isSecretField(const std::string& name);
// The arguments as printed text: records with the values of secret fields replaced.
std::string argumentText(const Json& args);

}  // namespace iosBridge
