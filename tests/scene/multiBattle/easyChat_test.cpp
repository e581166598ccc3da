// The dungeon's quick chat: the heights it takes, the 50 lines it keeps, the input's limit and
// what it sends.
#include "scene/multiBattle/easyChat.h"

#include <gtest/gtest.h>

#include "platform/engine/touch.h"
#include "scene/multiBattle/panelFixture.h"

namespace {

namespace chat = scene::multiBattle::easyChat;
namespace ui = platform::engine::ui;

// Drives the panel through the shared fixture. Tests call open(), which builds the panel with a
// callback that appends outgoing text to sent, then feed it records from line() or work the input
// box, and read the outcome back from the widget tree. Outgoing text lands only in sent, so
// sending and displaying are checked apart.
class easyChat_panel : public support::MultiBattlePanel {
protected:
    std::vector<std::string> sent;
    void open(double height = 760) {
        put(chat::create(height, [this](const std::string& text) { sent.push_back(text); }));
    }
    // Only the name carries n, so a row can be told by its name; charId is 9 throughout.
    static Json line(int n, const std::string& content = "hi") {
        return {{"charId", 9}, {"charName", "Bo" + std::to_string(n)}, {"content", content}};
    }
};

TEST_F(easyChat_panel, takesTheAreasHeight) {
    open(800);
    // For 800 the layout is 731 high and the scroll area inside it 715.
    EXPECT_EQ(chat::widget().at("chat_layout")->obj->contentSize().height, 800 - 69);
    EXPECT_EQ(chat::widget().at("scroll")->obj->contentSize().height, 800 - 69 - 16);
    EXPECT_EQ(chat::input()->placeholder(), "请输入文字");
    EXPECT_EQ(chat::input()->maxLength(), 40);
}

TEST_F(easyChat_panel, keepsTheNewestFifty) {
    open();
    for (int n = 1; n <= 50; ++n) chat::addMessage(line(n), false);
    ASSERT_EQ(chat::rows().size(), 50u);
    // The 51st line pushes out Bo1, leaving Bo2 to Bo51. It alone passes true, which the scrolling
    // check below relies on.
    chat::addMessage(line(51), true);
    const auto rows = chat::rows();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(textOf(rows.front(), "name"), "Bo2");
    EXPECT_EQ(textOf(rows.back(), "name"), "Bo51");
    EXPECT_EQ(rows.front()->parent(), rows.back()->parent());
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(chat::widget().at("scroll")->obj);
    EXPECT_TRUE(view->isAutoScrolling()) << "the new line scrolls into view";
}

TEST_F(easyChat_panel, textFollowsTheNameAndWrapsPastTheLine) {
    open();
    chat::addMessage(line(1, "short"), false);
    chat::addMessage(line(2, std::string(200, 'w')), false);
    for (const auto& row : chat::rows()) {
        const auto name = scene::tool::findChild(row, "name");
        const auto text = scene::tool::findChild(row, "text");
        EXPECT_EQ(text->position().x, name->position().x + name->contentSize().width + 6);
    }
    const auto wrapped = scene::tool::findChild(chat::rows()[1], "text");
    const auto name = scene::tool::findChild(chat::rows()[1], "name");
    // Name, gap of 6 and text together end at 590: a name at x 10 and 50 wide would leave 524.
    EXPECT_EQ(wrapped->contentSize().width, 590 - name->position().x - name->contentSize().width - 6);
    EXPECT_EQ(wrapped->contentSize().height, 58);
}

TEST_F(easyChat_panel, sendsOnlyText) {
    open();
    const auto box = chat::input();
    box->openKeyboard();
    // One-byte letters, so size() equals the character count: 45 typed, 40 kept.
    box->typeText(std::string(45, 'a'));
    EXPECT_EQ(box->text().size(), 40u);
    box->pressReturn();
    EXPECT_EQ(sent, (std::vector<std::string>{std::string(40, 'a')}));
    EXPECT_EQ(box->text(), "");
    EXPECT_TRUE(chat::rows().empty()) << "the own line shows only when the server echoes it";
    // Return has already emptied the box, so this tap must leave the count at 1.
    ui::testing::tap(*chat::widget().at("send_btn")->obj);
    EXPECT_EQ(sent.size(), 1u) << "an empty box sends nothing";
}

}  // namespace
