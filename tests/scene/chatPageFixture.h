// The room scene's chat page under test: the player (7, "Me") in Ann's room (42), a `vip` table
// of four levels and an `item` table with a rose, the room's lines and the frames sent.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/data/vip.h"
#include "logic/userdata.h"
#include "platform/engine/widget.h"
#include "scene/chat.h"
#include "scene/chat_shared.h"
#include "sceneManagerFixture.h"
#include "support/room_state.h"
#include "support/table_rows.h"

namespace support {

class ChatPageFixture : public SceneFixture {
protected:
    static constexpr std::int64_t kMe = 7;
    static constexpr std::int64_t kOwner = 42;

    void SetUp() override {
        SceneFixture::SetUp();
        logic::userdata::data().UserInfo.setId(kMe);
        logic::userdata::data().UserInfo.setName("Me");
        inRoom(kOwner);
        installTables();
    }
    void inRoom(std::int64_t owner) {
        logic::userdata::data().currentRoom = roomWithId(owner, "Ann");
        logic::userdata::data().currentRoom->currectOnline = 3;
        logic::userdata::data().currentRoom->onlineMax = 50;
    }
    // VIP 0 (no effect), 1 from 100 (no effect), 2 from 500 ("vip2"), 3 from 1000 ("vip3"); the
    // rose (item 5) of intimacy 5.
    static void installTables() {
        namespace tmpl = common::template_;
        tmpl::data::gametemplate::Registry registry;
        registry.add(tableFromObjects(
            tmpl::data::vip::schema(),
            Json::array({{{"id", 1}, {"lv", 0}, {"exp", 0}, {"title", "VIP0"}, {"colorType", 1}},
                         {{"id", 2}, {"lv", 1}, {"exp", 100}, {"title", "VIP1"}, {"colorType", 1}},
                         {{"id", 3}, {"lv", 2}, {"exp", 500}, {"title", "VIP2"}, {"colorType", 2},
                          {"effect", "vip2"}},
                         {{"id", 4}, {"lv", 3}, {"exp", 1000}, {"title", "VIP3"}, {"colorType", 3},
                          {"effect", "vip3"}}})));
        registry.add(tableFromObjects(
            withoutCheck(tmpl::data::item::schema()),
            Json::array({{{"id", 5}, {"name", "Rose"}, {"type", 1}, {"dear", 5}}})));
        tmpl::data::gametemplate::adopt(std::move(registry));
    }
    void enterRoom() {
        scene::sceneManager::change(scene::sceneManager::SceneType::chatScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
    }
    void leaveRoom() {
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
    }
    static Json line(std::int64_t charId, const std::string& name, const std::string& context,
                     Json vipExp = 0, int type = 1) {
        return Json{{"type", type},       {"charId", charId},     {"charName", name},
                    {"context", context}, {"context2", ""},       {"vipExp", vipExp}};
    }
    static Json whisper(std::int64_t from, const std::string& fromName, std::int64_t to,
                        const std::string& toName, const std::string& context) {
        return Json{{"charId", from},        {"charName", fromName}, {"targetCharId", to},
                    {"targetCharName", toName}, {"context", context}, {"vipExp", 0}};
    }
    static platform::engine::ui::WidgetPtr at(const std::string& path) {
        return scene::chat::detail::screen().at(path);
    }
    static platform::engine::ui::WidgetPtr part(const platform::engine::NodePtr& item,
                                                const std::string& name) {
        return std::dynamic_pointer_cast<platform::engine::ui::Widget>(item->childByName(name));
    }
    static platform::engine::ui::WidgetPtr badge(const platform::engine::NodePtr& item) {
        return std::dynamic_pointer_cast<platform::engine::ui::Widget>(
            part(item, "vip_bg")->childByName("vip_name"));
    }
    // The shown lines of a list, oldest first, without the spacer.
    static std::vector<platform::engine::NodePtr> shownLines(
        const std::shared_ptr<widget::scrollList::ScrollList>& list) {
        std::vector<platform::engine::NodePtr> out;
        for (const platform::engine::NodePtr& item : list->slots) {
            if (item && item->isVisible()) out.push_back(item);
        }
        return out;
    }
    static platform::engine::NodePtr lastSlot(
        const std::shared_ptr<widget::scrollList::ScrollList>& list) {
        for (auto it = list->slots.rbegin(); it != list->slots.rend(); ++it) {
            if (*it) return *it;
        }
        return nullptr;
    }
    // The comments flying over the video, as their texts, oldest first.
    static std::vector<std::string> barrage() {
        std::vector<std::string> out;
        const platform::engine::ui::WidgetPtr layer = at("top_bar/barrage");
        if (!layer) return out;
        for (const platform::engine::NodePtr& comment : layer->children()) {
            // The outlined label keeps its source text as its one child.
            if (!comment->children().empty()) out.push_back(comment->children().front()->text());
        }
        return out;
    }
    // A comment layer without comments and with its nine lanes free (the next case's start).
    static void forgetComments() {
        if (const platform::engine::ui::WidgetPtr layer = at("top_bar/barrage")) {
            layer->removeAllChildren();
        }
        scene::chat::barrageLanes() = {20, 50, 80, 110, 140, 170, 200, 230, 260};
    }
    // The room actions sent since the last look: sub-action and its arguments.
    std::vector<Json> roomActions() {
        std::vector<Json> out;
        for (const auto& frame : host().sent) {
            const Json envelope = Json::parse(frame.text);
            if (envelope["functionName"] == "roomAction") {
                const Json& p = envelope["parameters"];
                out.push_back(Json::array({p[1], Json::parse(p[2].get<std::string>())}));
            } else {
                out.push_back(Json::array({envelope["functionName"], envelope["parameters"]}));
            }
        }
        host().sent.clear();
        return out;
    }
};

}  // namespace support
