// The board view's fixture: a board of chosen tile types on a bare panel over a staged root,
// with helpers for touches, the drawn path, the sounds played and the command player.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "scene/battle/sceneCommands.h"
#include "scene/battle/swap.h"
#include "platform/engine/widget.h"

namespace support {

namespace ui = platform::engine::ui;

// A board of our own on a bare panel over a staged root: rows given bottom first, one digit per
// column (an even row's string starts at column 2).
class SwapBoard : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        root = stagedRoot();
        panel = ui::Layout::create("swapPanel");
        panel->setContentSize(640, 400);
        root->addChild(panel);
        bg = ui::ImageView::create("", "bg");
        top = ui::ImageView::create("", "bgTop");
        panel->addChild(bg);
        panel->addChild(top);
        hit = ui::Widget::create(platform::engine::NodeKind::Widget, "hit");
        label = ui::LabelAtlas::create("label");
        hit->addChild(label);
        root->addChild(hit, 1003);
        fill({"111111", "11111", "111111", "11111", "111111", "11111"});
    }
    void TearDown() override {
        battle::scene::state().bf.reset();
        BattleSceneFixture::TearDown();
    }
    // A fresh board of these types, its view built and open to touches.
    void fill(const std::vector<std::string>& rows) {
        data = std::make_shared<battle::swapLogic::swapData>();
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            battle::swapLogic::swapRow row;
            row.min = r % 2 == 0 ? 2 : 1;
            for (int c = row.min; c <= 6; ++c) {
                auto cell = battle::swapLogic::initCell(r, c);
                const std::string& types = rows[static_cast<size_t>(r - 1)];
                cell.type = types[static_cast<size_t>(c - row.min)] - '0';
                row.list.push_back(cell);
            }
            data->list.push_back(row);
        }
        battle::swapLogic::initNeighbours(*data);
        submitted.clear();
        battle::swap::init(panel, bg, top, hit, label, data, 8, 10, 29.95, 23.3,
                    [this](const std::vector<battle::conf::Cell>& list, std::optional<int64_t>,
                           std::optional<bool>) { submitted.push_back(list); });
        battle::swap::canTouch(true);
        battle::swap::swapVisiable();
    }
    battle::swapLogic::cell& cell(int row, int col) {
        return *battle::swapLogic::getCell(*data, row, col);
    }
    static platform::engine::Vec2 centre(int row, int col) {
        const auto tile = battle::swap::tileAt(row, col);
        return {tile->x, tile->y};
    }
    static void down(platform::engine::Vec2 p) { battle::swap::onTouch("pushDown", p); }
    static void move(platform::engine::Vec2 p) { battle::swap::onTouch("move", p); }
    static void up(platform::engine::Vec2 p) { battle::swap::onTouch("releaseUp", p); }
    // Down on the first cell, a move onto each of the others.
    static void draw(const std::vector<battle::conf::Cell>& cells) {
        down(centre(cells[0].row, cells[0].col));
        for (size_t i = 1; i < cells.size(); ++i) move(centre(cells[i].row, cells[i].col));
    }
    static std::vector<battle::conf::Cell> path() {
        std::vector<battle::conf::Cell> out;
        for (const auto& tile : battle::swap::state().selectList) out.push_back({tile->row, tile->col});
        return out;
    }
    // The command player started on the battle record with the given commands queued, and a
    // plain command after them (the walk's cursor shows whether it went on).
    static void playCommands(const std::shared_ptr<battle::core::battleField>& bf,
                             const std::function<void(battle::view::PlayState&)>& push) {
        battle::scene::state().bf = bf;
        battle::scene::registerAll();
        battle::view::reset(bf->play);
        push(bf->play);
        battle::view::playEffect(bf->play, "mark");
        battle::scene::startPlay();
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const std::string& effect : effects())
            out.push_back(effect.substr(0, effect.find('.')));
        return out;
    }

    platform::engine::NodePtr root;
    std::shared_ptr<ui::Layout> panel;
    ui::WidgetPtr bg, top, hit, label;
    std::shared_ptr<battle::swapLogic::swapData> data;
    std::vector<std::vector<battle::conf::Cell>> submitted;
};

}  // namespace support
