// The page view of the two person detail pages (scene/roleinfo, the role page, and
// scene/roleinfo2, the profile card): one page a person, cloned from the layout's page template,
// and, when the opener has a list, its neighbours either side, asked of the opener as the player
// turns to an end; with it what both do alike around it: loading the root, the sub-screen over
// the page, the titles played as a person's figures rise and the first steps of the reset. Owns
// nothing: each page keeps its pages and their count in its own state and hands them, with the
// page's template, view and the opener's question, in a `Book`; the pages' own opening, page turn
// and reset call it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::rolePages {

namespace ui = platform::engine::ui;

// One page of the page view: its record, its layout and its picture.
struct Page {
    Json info;
    ui::WidgetPtr page;
    std::shared_ptr<ui::ImageView> pic;
};

// The fields of one detail page the shared steps read and write.
struct Book {
    std::vector<Page>& pages;  // in page order
    int& total;                // the pages built since the last build
    double sizeAdd;            // screen height less 960: the pages and their pictures grow by it
    ui::WidgetPtr templ;       // the page template; none: no page is built
    std::shared_ptr<ui::PageView> view;
    // The opener's record at a place of its list; none without paging.
    std::function<Json(std::int64_t index)> ask;
    // Loads the person's picture onto a new page's picture.
    void (*photo)(const std::shared_ptr<ui::ImageView>& pic, const Json& info);
    void (*onPicture)();  // a tap on a page's picture
};

// The Book of a detail page's state (its totalPage, sizeAdd and opener) over pages, with the
// template "role_tmp" and the view "pageview" of its screen.
template <class State>
Book bookOf(State& s, std::vector<Page>& pages, const kit::Screen& screen,
            void (*photo)(const std::shared_ptr<ui::ImageView>& pic, const Json& info),
            void (*onPicture)()) {
    return {pages,
            s.totalPage,
            s.sizeAdd,
            screen.at("role_tmp"),
            std::dynamic_pointer_cast<ui::PageView>(screen.at("pageview")),
            s.parentModule.getRoleInfoByIndex,
            photo,
            onPicture};
}

// The opener's record at index; null at the ends, without paging, or for a record that is not an
// object.
Json ask(const Book& book, std::int64_t index);

// One page for a record (none for a null record): a copy of the template as tall as the page
// view, its picture raised as much, loaded by photo and tapped through onPicture. In front of the
// others when isFront.
void add(const Book& book, const Json& info, bool isFront);

// The page view holds the pages in the order of book.pages, page current shown.
void place(const Book& book, int current);

// The pages built afresh for record: alone, or, when paging, between the opener's records before
// and after it. Answers the place of record's page, which the view shows.
int build(const Book& book, const Json& record, bool paging);

// A page turn: at either end the opener is asked for the next person that way and the view holds
// its page too. Answers the place of the page now shown; none without pages or a view.
std::optional<int> turn(const Book& book);

// The root of a detail page being opened: layout loaded with tree onto its opener's node at z
// (onlyWidget as tool::loadWidget takes it), named name, the screen's life tied to it, and taking
// every touch, so that nothing of the opener reacts under the page. False, printed as what (the
// page's kind), with the opener forgotten, when the layout did not load.
template <class State>
bool loadRoot(State& s, kit::Screen& screen, tool::WidgetDesc tree, const char* layout,
              const char* name, const char* what, int z, bool onlyWidget) {
    s.widget = std::move(tree);
    s.this_ = tool::loadWidget(layout, s.widget, s.thisParent, z, onlyWidget);
    if (!s.this_) {
        common::system::core::print(std::string(name) + ": the " + what +
                                    "'s layout did not load; no " + what + " opens");
        s.parentModule = {};
        return false;
    }
    s.this_->setName(name);
    screen.life.attach(s.this_);
    if (const ui::WidgetPtr root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    return true;
}

// The page view of an open detail page: as much taller as the screen is (sizeAdd: its height less
// 960), turning a page after a swipe of 100, and onTurn called on every page turn; the page
// template "role_tmp" hidden.
void fitView(const kit::Screen& screen, double sizeAdd, void (*onTurn)());

// The sub-screen over a detail page, one at a time: none closes the open one (open is then none);
// another first closes a different open one. Answers whether m is now to be built over the page,
// which needs the page open.
bool switchSub(sceneManager::SubWidgetModule*& open, sceneManager::SubWidgetModule* m,
               bool pageOpen, void (*closeOpen)());

// What a detail page's reset between runs does first: the root off its parent, the life ended
// with listeners anew, and the root, the opener's node, the opener and the record forgotten.
template <class State>
void forgetOpening(State& s, kit::Screen& screen) {
    if (s.this_) s.this_->removeFromParent();
    screen.life.exit();
    screen.life.listeners = std::make_shared<tool::EventHash>();
    s.this_ = nullptr;
    s.thisParent = nullptr;
    s.parentModule = {};
    s.data = Json();
}

// The titles a detail page plays as the person's intimacy, charm or talent rises: each on parent
// (read when it plays, so that the title finishes on the opener's node even when the page closes).
void listenForTitles(kit::ScreenLife& life, const platform::engine::NodePtr& parent);

}  // namespace scene::rolePages
