// The platform globals of the run: the platform name, the design size and the main scene's bars,
// the default font, the network type, the media, upload and login addresses, the guide ids, the
// server list and its default announcements. The start-up script sets most of them once; the
// connection takes over a server's addresses, the network handler keeps the network type, and
// every unit reads them.
//
// Owns the values below for the run; `reset` gives the values of a freshly loaded start-up script
// (tests).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace globals {

// Design size in design units (real numbers, never rounded).
struct ScreenSize {
    double width = 640;
    double height = 1136;
};

// Heights of the main scene's bars and the height left between them.
struct MainScreenBars {
    double bottom = 110;
    double top = 129;
    double topN = 46;
    double useHeight = 721;
};

struct Globals {
    bool isClient = false;
    std::string platform;
    std::string PLATFORM;
    std::vector<Json> serverList;  // serverEntry records, addressed from 1 by their callers
    ScreenSize Screen;
    MainScreenBars Main_Screen;
    std::string RestartUrl;
    std::string DEFAULT_FONT;
    int NETWORK_TYPE = 2;  // 0 none, 2 Wi-Fi, anything else another network
    std::string uploadURL;
    std::string downloadURL;
    std::string loginServerUrl;
    Json GUIDE_CHAR_ID = 0;  // one id or a comma-separated text of ids
    Json GUIDE_VIDEO_ID;     // null while none was given
    std::vector<std::string> defaultList;
    std::optional<std::string> SERVER_LIST_PATH;
};
Globals& state();
void reset();

// The address setters the connection uses when it takes over a server's addresses.
void setUploadURL(const std::string& url);
void setDownloadURL(const std::string& url);
// Prints its name and the address without its query.
void setLoginServerUrl(const std::string& url);
// Prints "GUIDE_CHAR_ID" and the value.
void setGuideCharId(const Json& id);
// Stores and prints a present id; a missing one (null) changes nothing.
void setGuideVideoId(const Json& id);

}  // namespace globals
