/*
 * Keeps one process-wide Globals, built on the first call of state, with setters for single
 * fields; reset assigns a new value in place, so references obtained from state stay valid and
 * show the defaults again.
 */
#include "client/globals.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "platform/host/host.h"

namespace globals {

namespace core = common::system::core;

Globals& state() {
    static Globals values;
    return values;
}

void reset() { state() = Globals{}; }

void setUploadURL(const std::string& url) { state().uploadURL = url; }
void setDownloadURL(const std::string& url) { state().downloadURL = url; }

void setLoginServerUrl(const std::string& url) {
    state().loginServerUrl = url;
    core::print("loginServerUrl", platform::host::printableAddress(url));
}

// Null is stored as well, only without a print, whereas setGuideVideoId keeps the earlier id.
void setGuideCharId(const Json& id) {
    state().GUIDE_CHAR_ID = id;
    if (!id.is_null()) core::print("GUIDE_CHAR_ID", id);
}

void setGuideVideoId(const Json& id) {
    if (id.is_null()) return;
    state().GUIDE_VIDEO_ID = id;
    core::print("GUIDE_VIDEO_ID", id);
}

TAVO_RESET(reset);

}  // namespace globals
