// A fresh toolkit with a media address, views that show "old.png", the answers of the picture
// lists and pictures of chosen sizes in the media cache's folder.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/tool_remote.h"
#include "toolFixture.h"

namespace support {

// The first bytes of a PNG picture of the given size: all the texture cache reads of one.
std::string pngHeader(unsigned width, unsigned height);

class RemoteFixture : public ToolFixture {
protected:
    void SetUp() override;
    static std::shared_ptr<platform::engine::ui::ImageView> view();
    static scene::tool::EventHashPtr hash();
    static void reply(const std::string& message, const Json& list);
    static Json entry(std::int64_t charId, const Json& file, int sex);
    static std::vector<std::string> sent();
    // A picture of the given size in the media cache's folder, marked as held.
    void cached(const std::string& name, unsigned width, unsigned height);
    void writePicture(const std::string& name, unsigned width, unsigned height);
    // The picture inside a masked sprite.
    static platform::engine::NodePtr pictureOf(const platform::engine::NodePtr& masked);
};

}  // namespace support
