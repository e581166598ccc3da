/*
 * Binds a tree of description nodes to the widgets of a layout. loadWidget reads the layout and
 * hands each top-level description to loadEach, which finds the widget by name, checks its kind,
 * stores it in `obj` and recurses with that widget as the new parent. A node that fails a check
 * ends its own branch only; its siblings are still bound.
 */
#include "widget/loader/core.h"

#include "common/system/core.h"
#include "platform/engine/layoutReader.h"

namespace loader::core {
namespace {

namespace system = common::system::core;

}  // namespace

// Answers the node itself, not the new child, so chained calls add siblings. Keys are not checked
// for duplicates.
LoaderDesc& LoaderDesc::add(std::string key, LoaderDesc child) {
    children.emplace_back(std::move(key), std::move(child));
    return *this;
}

ui::WidgetPtr loadWidget(const std::string& file, LoaderDesc& desc, const std::any& param) {
    const std::string path = file + ".json";
    const ui::WidgetPtr root = ui::readLayout(path);
    if (!root) {
        system::print("loader loadWidget:", path, "is not there");
        return nullptr;
    }
    // The root takes the layout's top widget without any name or kind check; matching starts with
    // its children.
    desc.obj = root;
    for (auto& [key, child] : desc.children) loadEach(child, root, key, param);
    return root;
}

void loadEach(LoaderDesc& desc, const ui::WidgetPtr& parent, const std::string& name,
              const std::any& data) {
    if (!parent) return;
    if (desc._ignore) {
        for (auto& [key, child] : desc.children) loadEach(child, parent, key, data);
        return;
    }
    // `_name` wins over the key: key "a" with `_name` "b" looks for "b".
    const std::string layoutName = desc._name.value_or(name);
    const ui::WidgetPtr widget =
        std::dynamic_pointer_cast<ui::Widget>(parent->childByName(layoutName));
    // A child that exists but is no widget fails the cast and ends here too.
    if (!widget) {
        system::print("loader loadEach: no widget", layoutName, "under", parent->name());
        return;
    }
    const std::string type = desc._type.value_or("Widget");
    if (type != "Widget" && type != platform::engine::kindName(widget->kind())) {
        system::print("loader loadEach:", layoutName, "is a", platform::engine::kindName(widget->kind()),
                      "not a", type);
        return;
    }
    // Written only after both checks, so a node that fails keeps its earlier `obj`, null in a
    // fresh description.
    desc.obj = widget;
    if (type == "ImageView") loadImage(widget, desc._parm);
    if (type == "Label") loadLabel(widget, desc.labelParam);
    if (type == "ListView") loadList(widget, desc.listParam);
    for (auto& [key, child] : desc.children) loadEach(child, widget, key, data);
}

void loadImage(const ui::WidgetPtr& widget, const std::optional<ImageParam>& param) {
    (void)widget;
    (void)param;
}

void loadLabel(const ui::WidgetPtr& widget, const std::optional<LabelParam>& param) {
    (void)widget;
    (void)param;
}

std::vector<ui::WidgetPtr> loadList(const ui::WidgetPtr& list,
                                    const std::shared_ptr<ListParam>& param) {
    (void)list;
    std::vector<ui::WidgetPtr> clones;
    if (!param || !param->widget || !param->widget->obj) return clones;
    for (std::size_t i = 0; i < param->data.size(); ++i)
        clones.push_back(param->widget->obj->clone());
    return clones;
}

}  // namespace loader::core
