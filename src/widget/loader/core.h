// A first step towards binding widgets to data as well as to layout children: description nodes
// that name the record field a label shows (`_param`), the loader that fills an image (`_parm`) and
// the data list a list repeats its template for. The steps that would fill widgets from data are
// empty; no screen uses this unit (they bind through the screen toolkit's description trees). No
// state; the descriptions belong to their callers.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"

namespace loader::core {

namespace ui = platform::engine::ui;

struct LoaderDesc;

// `_param` of a label: the record field to show (a path of names for a nested field) and the
// converter of its value to the shown text.
struct LabelParam {
    std::vector<std::string> index;
    std::function<std::string(const Json& value)> convertFunc;
};
// `_parm` (spelled so) of an image: the field holding the id and the picture loader.
struct ImageParam {
    std::vector<std::string> index;
    std::function<void(const ui::WidgetPtr& widget, std::int64_t id)> imageLoadFunc;
};
// `_param` of a list: the template's description and the data list, filled by the caller.
struct ListParam {
    std::shared_ptr<LoaderDesc> widget;
    std::vector<Json> data;
};

struct LoaderDesc {
    // Declared, so that the type is no aggregate: clang otherwise checks the children's pairs
    // while the type is still incomplete and refuses the list of them.
    LoaderDesc() = default;

    std::optional<std::string> _type;  // "Widget" when not given
    std::optional<std::string> _name;
    bool _ignore = false;
    std::optional<LabelParam> labelParam;             // `_param` of a "Label"
    std::optional<ImageParam> _parm;                  // never visited as a child
    std::shared_ptr<ListParam> listParam;             // `_param` of a "ListView"
    std::optional<std::string> _flag;                 // "ListItem" on a list's template item
    std::vector<std::string> _notPreLoad;             // root: children not prepared in advance
    ui::WidgetPtr obj;                                // written by binding
    std::vector<std::pair<std::string, LoaderDesc>> children;

    LoaderDesc& add(std::string key, LoaderDesc child);
};

// Reads "<file>.json" through the layout reader and binds desc to it; null (printed) without one.
ui::WidgetPtr loadWidget(const std::string& file, LoaderDesc& desc, const std::any& param = {});
// Finds desc's widget under parent (`_name` first, then name; `_ignore` binds nothing here and
// looks the children up in parent), checks its kind, fills it by kind, then binds the children.
void loadEach(LoaderDesc& desc, const ui::WidgetPtr& parent, const std::string& name,
              const std::any& data = {});
// Empty: the filling from data is not built.
void loadImage(const ui::WidgetPtr& widget, const std::optional<ImageParam>& param);
void loadLabel(const ui::WidgetPtr& widget, const std::optional<LabelParam>& param);
// One clone of the template's widget per data entry; nothing is bound into them and they are not
// added to the list. Answers the clones.
std::vector<ui::WidgetPtr> loadList(const ui::WidgetPtr& list,
                                    const std::shared_ptr<ListParam>& param);

}  // namespace loader::core
