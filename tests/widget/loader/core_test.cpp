// The data-bound loader prototypes: binding the sample description and the per-frame picture batch.
#include "widget/loader/core.h"

#include <gtest/gtest.h>

#include "widget/loader/imageLoader.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

namespace core = loader::core;
namespace imageLoader = loader::imageLoader;
namespace ui = platform::engine::ui;

namespace {

// The template item is a sibling of the list, not its child. Names and kinds here must match those
// in sample(), since the tests bind one to the other.
constexpr const char* kList = R"({
  "_type": "Layout", "name": "root", "size": [640, 960],
  "children": [
    {"_type": "ListView", "name": "list", "size": [600, 800]},
    {"_type": "Layout", "name": "list_btn_tmp", "size": [600, 100],
     "children": [
       {"_type": "Label", "name": "lv", "text": "1", "fontSize": 20},
       {"_type": "Label", "name": "name", "text": "n", "fontSize": 20},
       {"_type": "ImageView", "name": "image", "texture": "x.png"}
     ]}
  ]})";

class loader_core : public support::FreshPlatform {
protected:
    // The path under the writable folder is what "tavo/rank" resolves to when a test loads it. If
    // the write fails, the fatal assertion in SetUp keeps gtest from running the test body.
    void SetUp() override {
        FreshPlatform::SetUp();
        ASSERT_TRUE(platform::engine::writeFile(writable + "update/tavo/rank.json", kList));
    }
    // The sample description: a list repeating its template item for the data.
    core::LoaderDesc sample() {
        core::LoaderDesc item;
        item._type = "Layout";
        item._flag = "ListItem";
        core::LoaderDesc lv;
        lv._type = "Label";
        // The first part is the path of keys into an entry's data, the second turns the value
        // found into text. The name label below has a path of two keys and no converter.
        lv.labelParam = core::LabelParam{{"charmExp"}, [](const Json& v) { return v.dump(); }};
        core::LoaderDesc name;
        name._type = "Label";
        name.labelParam = core::LabelParam{{"character", "name"}, {}};
        core::LoaderDesc image;
        image._type = "ImageView";
        image._parm = core::ImageParam{{"id"}, imageLoader::roleImageLoader};
        item.add("lv", lv).add("name", name).add("image", image);
        // A copy, apart from the item added to the root below. Binding the root's tree fills that
        // item's obj and not this one's, so a test that clones must set template_->obj itself.
        template_ = std::make_shared<core::LoaderDesc>(item);
        listParam = std::make_shared<core::ListParam>();
        listParam->widget = template_;
        core::LoaderDesc list;
        list._type = "ListView";
        list.listParam = listParam;
        core::LoaderDesc root;
        root._ignore = true;
        // Being named here does not keep the item unbound: after a load its obj is set, and the
        // list test takes its template from there.
        root._notPreLoad = {"list_btn_tmp"};
        root.add("list", list).add("list_btn_tmp", item);
        return root;
    }
    std::shared_ptr<core::LoaderDesc> template_;
    std::shared_ptr<core::ListParam> listParam;
};

TEST_F(loader_core, theSampleDescriptionBinds) {
    core::LoaderDesc desc = sample();
    // Loading writes each widget it finds into the description's obj, so desc must outlive the
    // call and be read afterwards. Children keep the order of the add() calls: 0 is the list, 1
    // the template item.
    const ui::WidgetPtr root = core::loadWidget("tavo/rank", desc);
    ASSERT_TRUE(root);
    EXPECT_EQ(desc.children[0].second.obj->name(), "list");
    const core::LoaderDesc& item = desc.children[1].second;
    ASSERT_TRUE(item.obj);
    EXPECT_EQ(item.children[2].second.obj->name(), "image");
    EXPECT_EQ(item.children[0].second.obj->text(), "1");  // filling from data is not built
}

TEST_F(loader_core, aListClonesItsTemplatePerEntryWithoutAddingThem) {
    core::LoaderDesc desc = sample();
    core::loadWidget("tavo/rank", desc);
    template_->obj = desc.children[1].second.obj;
    // Three entries, so three clones. Their content plays no part in the checks, which look at
    // count, name, parent and children.
    listParam->data = {Json{{"id", 1}}, Json{{"id", 2}}, Json{{"id", 3}}};
    const ui::WidgetPtr list = desc.children[0].second.obj;
    const std::vector<ui::WidgetPtr> clones = core::loadList(list, listParam);
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_NE(clones[0], template_->obj);
    EXPECT_EQ(clones[0]->name(), "list_btn_tmp");
    // The clones are returned without a parent, so the caller holds them and decides where they
    // go; the list view's own items stay empty.
    EXPECT_EQ(clones[0]->parent(), nullptr);
    EXPECT_EQ(clones[1]->children().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ListView>(list)->items().empty());
    EXPECT_TRUE(core::loadList(list, nullptr).empty());
}

TEST_F(loader_core, missingLayoutsAndWrongKindsArePrinted) {
    core::LoaderDesc desc = sample();
    // Has to be in place before the first load, as it collects what the two failing calls print.
    platform::engine::CapturedLines printed;
    EXPECT_FALSE(core::loadWidget("tavo/none", desc));
    EXPECT_TRUE(printed.contains("tavo/none.json"));
    // The layout holds a ListView under this name. The mismatch leaves only this child unbound,
    // and no earlier load of this description succeeded, so the null obj can't be hidden by an old
    // one.
    desc.children[0].second._type = "Button";
    core::loadWidget("tavo/rank", desc);
    EXPECT_TRUE(printed.contains("Button"));
    EXPECT_FALSE(desc.children[0].second.obj);
    EXPECT_TRUE(desc.children[1].second.obj);  // the rest still binds
}

TEST_F(loader_core, pictureRequestsAreGatheredOncePerFrame) {
    // Requests only queue up until the next frame. Ids are kept once, in the order first asked,
    // and positions are 1-based places in the queue: 5, 7, 5 gives ids {5, 7}, with 5 at {1, 3}
    // and 7 at {2}.
    for (std::int64_t id : {5, 7, 5}) imageLoader::roleImageLoader(nullptr, id);
    EXPECT_TRUE(imageLoader::state().batches.empty());
    advance(0.02);
    ASSERT_EQ(imageLoader::state().batches.size(), 1u);
    const imageLoader::Group& images = imageLoader::state().batches[0].images;
    EXPECT_EQ(images.ids, (std::vector<std::int64_t>{5, 7}));
    EXPECT_EQ(images.positions.at(5), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(images.positions.at(7), (std::vector<std::size_t>{2}));
    EXPECT_TRUE(imageLoader::state().batches[0].photos.ids.empty());
    EXPECT_TRUE(imageLoader::state().ImageLoadTmp.empty());
    // Several frames' worth of time with an empty queue must not add an empty batch.
    advance(0.1);
    EXPECT_EQ(imageLoader::state().batches.size(), 1u);  // nothing asked, no batch
    imageLoader::roleImageLoader(nullptr, 9);
    advance(0.02);
    ASSERT_EQ(imageLoader::state().batches.size(), 2u);
    EXPECT_EQ(imageLoader::state().batches[1].images.ids, std::vector<std::int64_t>{9});

    // photos are grouped apart
    imageLoader::state().ImageLoadTmp = {{imageLoader::Type::ROLE_PHOTO, 4},
                                         {imageLoader::Type::ROLE_IMAGE, 4},
                                         {imageLoader::Type::IMAGE, 4}};
    // Called directly, without waiting for a frame. Places are counted over the whole queue and
    // not per group, so the same id 4 is at 1 among the photos and at 2 among the images. The
    // third request, of the plain image type, adds no place to the role images.
    const imageLoader::Batch batch = imageLoader::loadAllImage();
    EXPECT_EQ(batch.photos.positions.at(4), std::vector<std::size_t>{1});
    EXPECT_EQ(batch.images.positions.at(4), std::vector<std::size_t>{2});
}

}  // namespace
