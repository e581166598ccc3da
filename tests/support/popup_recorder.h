// A recording popup seam for the tests of the units below the screens: every call is kept in a
// record, and the question which scene runs answers what the test set there.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/popup.h"

namespace support {

struct PopupRecord {
    struct Message {
        std::string text;
        popup::MessageBox box;
    };
    struct Choice {
        std::string text;
        popup::Action first;
        popup::Action second;
        std::string firstLabel;
        std::string secondLabel;
    };
    struct Notice {
        std::string text;
        popup::Action ok;
        popup::Action cancel;
        std::optional<std::string> okStr;
        std::optional<std::string> cancelStr;
    };
    std::vector<Message> messages;
    std::vector<Choice> boxes;  // the two-button boxes
    std::vector<Notice> notices;
    std::vector<std::pair<std::string, int>> toasts;
    std::vector<bool> spinners;       // one per opening: its reconnect flag
    std::vector<bool> spinnerCloses;  // one per closing: its now flag
    std::vector<int> changes;
    // The answer: the running scene (a change moves it).
    std::optional<int> scene;
};

// Installs recorders that write into the record, which must outlive them (popup::reset ends them).
inline void recordPopups(PopupRecord& record) {
    popup::Screens screens;
    screens.messageBox = [&record](const std::string& text, popup::MessageBox box) {
        record.messages.push_back({text, std::move(box)});
    };
    screens.choiceBox = [&record](const std::string& text, popup::Action first,
                                  popup::Action second, const std::string& firstLabel,
                                  const std::string& secondLabel) {
        record.boxes.push_back(
            {text, std::move(first), std::move(second), firstLabel, secondLabel});
    };
    screens.notice = [&record](const std::string& text, popup::Action ok, popup::Action cancel,
                               std::optional<std::string> okStr,
                               std::optional<std::string> cancelStr) {
        record.notices.push_back(
            {text, std::move(ok), std::move(cancel), std::move(okStr), std::move(cancelStr)});
    };
    screens.toast = [&record](const std::string& text, int fontSize) {
        record.toasts.push_back({text, fontSize});
    };
    screens.openSpinner = [&record](bool reconnect) { record.spinners.push_back(reconnect); };
    screens.closeSpinner = [&record](bool now) { record.spinnerCloses.push_back(now); };
    screens.changeScene = [&record](int id) {
        record.changes.push_back(id);
        record.scene = id;
    };
    screens.runningScene = [&record] { return record.scene; };
    popup::install(std::move(screens));
}

}  // namespace support
