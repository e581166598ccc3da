/*
 * Keeps a row of record pages for a page view and lengthens it as the player swipes. build starts
 * from one record and its neighbours, and turn asks for one more when the first or last page is
 * reached. Both go through add, which only changes book.pages and book.total, and then place,
 * which refills the view from them. The remaining functions prepare the view, switch sub-screens
 * and play title effects.
 */
#include "scene/rolePages.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/template/templateRow.h"
#include "platform/engine/node.h"
#include "scene/titleEffect.h"
#include "scene/tool.h"

namespace scene::rolePages {
namespace {

constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a page

// A record's place in the opener's list (0 without one).
std::int64_t indexOf(const Json& record) {
    return common::template_::wholeField(record, "index").value_or(0);
}

}  // namespace

// Turns any answer that is not a record into null, which add ignores, so a neighbour beyond either
// end of the list simply gives no page.
Json ask(const Book& book, std::int64_t index) {
    if (!book.ask) return Json();
    Json record = book.ask(index);
    return record.is_object() ? record : Json();
}

void add(const Book& book, const Json& info, bool isFront) {
    if (!info.is_object() || !book.templ) return;
    Page page;
    page.info = info;
    page.page = book.templ->clone();
    // A clone of a hidden template would start hidden too.
    page.page->setVisible(true);
    page.page->setPosition(0, 0);
    page.page->setContentSize(page.page->contentSize().width,
                              page.page->contentSize().height + book.sizeAdd);
    page.pic = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(page.page, "pic"));
    if (page.pic) {
        page.pic->setPosition(page.pic->position().x, page.pic->position().y + book.sizeAdd);
        if (book.photo) book.photo(page.pic, info);
        page.pic->setTouchEnabled(true);
        // The listener holds its own copy of onPicture, so it does not depend on the Book at the
        // time of a tap.
        page.pic->addTouchEventListener([onPicture = book.onPicture](ui::TouchEvent event,
                                                                     const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp && onPicture) onPicture();
        });
    }
    if (isFront) {
        book.pages.insert(book.pages.begin(), std::move(page));
    } else {
        book.pages.push_back(std::move(page));
    }
    ++book.total;
}

void place(const Book& book, int current) {
    if (!book.view) return;
    for (const platform::engine::NodePtr& child : book.view->pages()) child->removeFromParent();
    for (const Page& page : book.pages) {
        // The template should be a Layout: any other node stays in book.pages without entering the
        // view, and the two indexes would no longer agree.
        if (const auto layoutPage = std::dynamic_pointer_cast<ui::Layout>(page.page))
            book.view->addPage(layoutPage);
    }
    book.view->scrollToPage(current);
}

int build(const Book& book, const Json& record, bool paging) {
    book.pages.clear();
    book.total = 0;
    int current = 0;
    if (!paging) {
        add(book, record, false);
    } else {
        const std::int64_t index = indexOf(record);
        add(book, ask(book, index - 1), false);
        // The number of pages added so far is the record's own page index. Record 5 between 4 and
        // 6 lands on page 1; record 1 with nothing before it lands on page 0.
        current = book.total;
        add(book, record, false);
        add(book, ask(book, index + 1), false);
    }
    place(book, current);
    return current;
}

std::optional<int> turn(const Book& book) {
    if (book.pages.empty() || !book.view) return std::nullopt;
    const int last = static_cast<int>(book.pages.size()) - 1;
    const int current = std::clamp(book.view->currentPageIndex(), 0, last);
    // The neighbour is reckoned from the place stored in the page's record, since page 0 may hold
    // any place in the list.
    const std::int64_t index = indexOf(book.pages[static_cast<std::size_t>(current)].info);
    if (current == 0) {
        const Json before = ask(book, index - 1);
        if (before.is_object()) {
            add(book, before, true);
            // The new front page pushes the others up by one. With records 4, 5, 6 and the player
            // on 4, the pages become 3, 4, 5, 6, and page 1 still shows 4.
            place(book, 1);
            return 1;
        }
    } else if (current == last) {
        const Json after = ask(book, index + 1);
        if (after.is_object()) {
            add(book, after, false);
            place(book, current);
        }
    }
    return current;
}

void fitView(const kit::Screen& screen, double sizeAdd, void (*onTurn)()) {
    screen.setShown("role_tmp", false);
    const auto view = std::dynamic_pointer_cast<ui::PageView>(screen.at("pageview"));
    if (!view) return;
    view->setContentSize(view->contentSize().width, view->contentSize().height + sizeAdd);
    view->setBoundary(kPageBoundary);
    view->addEventListener([onTurn](const std::string& event, ui::PageView&) {
        if (event == "onPage") onTurn();
    });
}

// True means that m is now recorded as open; creating it is left to the caller. A null m closes
// the open one, and a closed page leaves `open` as it was.
bool switchSub(sceneManager::SubWidgetModule*& open, sceneManager::SubWidgetModule* m,
               bool pageOpen, void (*closeOpen)()) {
    if (!m) {
        // `open` is emptied before exit runs, so code called from there finds nothing open.
        if (sceneManager::SubWidgetModule* shown = std::exchange(open, nullptr)) {
            if (shown->exit) shown->exit();
        }
        return false;
    }
    if (!pageOpen) return false;
    if (open && open != m) closeOpen();
    open = m;
    return true;
}

void listenForTitles(kit::ScreenLife& life, const platform::engine::NodePtr& parent) {
    struct Title {
        const char* event;
        const char* path;
        double offset;
    };
    for (const Title& title : {Title{"DEAR_EFFECT", "text/qinmiup0", 0},
                               Title{"CHARM_EFFECT", "text/meiliup0", 0},
                               Title{"TALENT_EFFECT", "text/tianfutisheng0", 160}}) {
        // parent is captured by reference: the effect plays on whatever node it holds when the
        // event comes, and the variable must outlive these listeners. title is copied because the
        // loop's own list ends with the loop.
        life.listen(title.event, [title, &parent](const std::vector<Json>&) {
            titleEffect::playTextEffect(parent, title.path, 4, title.offset);
        });
    }
}

}  // namespace scene::rolePages
