#include "handler/file.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/template/templateRow.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "client/popup.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/random.h"
#include "platform/host/host.h"
#include "scene/roleinfo2.h"
#include "scene/xingxiang_setting.h"
#include "logic/interface.h"

namespace handler::file {
namespace {

namespace core = common::system::core;
using Args = std::vector<Json>;

using args::arg;
using args::numberOf;

// The local name of a server file id: its "/" pieces joined with `splitURLChar` when there are
// two or more, else "" (no picture). A name the cache refuses is no picture either.
std::string localName(const Json& file, std::int64_t charId) {
    if (!file.is_string() || file.get<std::string>().empty()) return "";
    const std::string id = file.get<std::string>();
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = id.find('/', start);
        pieces.push_back(id.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (pieces.size() < 2) {
        core::print("picture list: the file id", id, "of", charId, "has no folder; no picture");
        return "";
    }
    std::string joined = pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i)
        joined += deploy::state().splitURLChar + pieces[i];
    if (!logic::fileManager::safeName(joined, "a picture of " + std::to_string(charId))) return "";
    return joined;
}

using Table = std::map<std::int64_t, logic::userdata::MediaFile>;

// Stores each entry, then tells the loads waiting for that character.
void onFileList(const Args& args, const char* prefix, bool images) {
    const Json& list = arg(args, 0);
    if (!list.is_array()) {
        core::print(std::string("on") + prefix + ": not a list, ignored", list);
        return;
    }
    logic::userdata::UserData& data = logic::userdata::data();
    Table& table = images ? data.CharIdToImageFile : data.CharIdToPhotoFile;
    for (const Json& entry : list) {
        const std::optional<std::int64_t> charId =
            entry.is_object() && entry.contains("charId") ? numberOf(entry["charId"])
                                                           : std::nullopt;
        if (!charId) {
            core::print(std::string("on") + prefix + ": an entry without a character id, skipped",
                        entry);
            continue;
        }
        const std::string name = localName(entry.value("file", Json()), *charId);
        std::int64_t sex = numberOf(entry.value("sex", Json())).value_or(0);
        // Computer-played characters have no sex of their own: each run draws one for its head.
        if (images && *charId < 0) sex = platform::engine::random::intIn(1, 2);
        table[*charId] = logic::userdata::MediaFile{name, sex};
        const std::string event = prefix + std::to_string(*charId);
        if (images)
            logic::event::pushEvent(event, {name});
        else
            logic::event::pushEvent(event);
    }
}

void onGetImageFileList(const Args& args) { onFileList(args, "getImageFileList", true); }

void onGetPhotoFileList(const Args& args) { onFileList(args, "getPhotoFileList", false); }

void onDownload(const Args& args) {
    const std::optional<std::int64_t> kind = numberOf(arg(args, 0));
    const Json& name = arg(args, 1);
    if (!kind || !name.is_string()) {
        core::print("onDownload: no kind or file name, ignored", arg(args, 0), name);
        return;
    }
    logic::fileManager::onDownload(static_cast<int>(*kind), name.get<std::string>(),
                                   static_cast<int>(numberOf(arg(args, 2)).value_or(0)),
                                   numberOf(arg(args, 3)).value_or(0));
}

void onDownloadError(const Args& args) {
    const std::optional<std::int64_t> kind = numberOf(arg(args, 0));
    const Json& name = arg(args, 1);
    if (!kind || !name.is_string()) {
        core::print("onDownloadError: no kind or file name, ignored", arg(args, 0), name);
        return;
    }
    logic::fileManager::onDownloadError(static_cast<int>(*kind), name.get<std::string>(),
                                        static_cast<int>(numberOf(arg(args, 2)).value_or(0)));
}

// The host's recording ended: {isSuccess, fullPath, seconds} for the screen that recorded.
void onStopAudioRecorder(const Args& args) {
    logic::event::pushEvent("STOP_AUDIO_RECORDER", {Json{{"isSuccess", arg(args, 0)},
                                                         {"fullPath", arg(args, 1)},
                                                         {"seconds", arg(args, 2)}}});
}

void onPlayNextRecord(const Args&) { logic::event::pushEvent("PLAY_NEXT_RECORD"); }

// The server refused a file id for the head job of a kind: the text is shown and that job goes
// with its file, so that the next id of the kind is not given to a file it was not asked for.
void refuseUpload(const Args& args, int type) {
    const Json& text = arg(args, 0);
    popup::messageBox(text.is_string() ? text.get<std::string>() : text.dump());
    const std::optional<logic::fileManager::UploadJob> job = logic::fileManager::takeUpload(type);
    // Only a file of ours is deleted.
    if (job && platform::engine::belowWritable(job->path)) platform::engine::removeFile(job->path);
}

// The server gave a file id for the head job of a kind: the host uploads that job's file under it.
// An answer without an id still answers the head job, which goes (printed) so that the next id is
// not given to the job after it.
void uploadUnder(const Args& args, int type) {
    const std::optional<logic::fileManager::UploadJob> job = logic::fileManager::takeUpload(type);
    if (!job) return;
    const Json& id = arg(args, 0);
    if (!id.is_string() || id.get<std::string>().empty()) {
        core::print("upload of kind", type, ": the answer names no file id; not uploaded", job->path,
                    id);
        return;
    }
    platform::host::C_upload(globals::state().uploadURL, job->path, job->type, job->seconds,
                             id.get<std::string>());
}

void onUploadVoiceSucceed(const Args& args) { uploadUnder(args, 7); }
void onUploadPhotoSucceed(const Args& args) { uploadUnder(args, 6); }
void onUploadImageSucceed(const Args& args) { uploadUnder(args, 1); }
void onPreUploadBackground(const Args& args) { uploadUnder(args, 8); }

void onUploadVoiceFailed(const Args& args) { refuseUpload(args, 7); }
void onUploadPhotoFailed(const Args& args) { refuseUpload(args, 6); }
void onUploadImageFailed(const Args& args) { refuseUpload(args, 1); }

// The host finished an upload (kind, the uploaded file's full path, {url = the file id}, seconds,
// bytes): the file takes the id's local name in the cache, then the kind's screen hears of it.
void onUpload(const Args& args) {
    const std::optional<std::int64_t> kind = numberOf(arg(args, 0));
    const Json& from = arg(args, 1);
    const Json& info = arg(args, 2);
    const Json id = info.is_object() ? info.value("url", Json()) : Json();
    if (!kind || !from.is_string() || !id.is_string()) {
        core::print("onUpload: no kind, file or file id, ignored", arg(args, 0), from, info);
        return;
    }
    const std::string local = localName(id, 0);
    const std::optional<std::string> target =
        local.empty() ? std::nullopt : logic::fileManager::filePath(local);
    const std::string source = from.get<std::string>();
    // Only a file of ours is moved, and only into the cache.
    if (!target || !platform::engine::belowWritable(source) ||
        !platform::engine::confinedTarget(source) || !platform::engine::confinedTarget(*target)) {
        core::print("onUpload: the uploaded file is not moved into the cache", source, id);
        return;
    }
    std::error_code error;
    std::filesystem::rename(source, *target, error);
    if (error) {
        core::print("onUpload: the uploaded file could not take its name", source, local,
                    error.message());
        return;
    }
    logic::fileManager::addFile(local, numberOf(arg(args, 4)).value_or(0));
    switch (*kind) {
    case 7:
        scene::roleinfo2::onUploadVoiceSucceed(Json{{"fileName", local}});
        popup::messageBox("上传录音成功");
        break;
    case 1:
        logic::event::pushEvent("UPLOAD_PERSONAL_PHOTO", {Json{{"type", 2}, {"fileName", local}}});
        break;
    case 6:
        logic::event::pushEvent("UPLOAD_PERSONAL_PHOTO", {Json{{"type", 1}, {"fileName", local}}});
        break;
    case 8:
        logic::userdata::data().UserInfo.setBackground(id.get<std::string>());
        logic::event::pushEvent("BACKGROUND_CHANGE");
        popup::messageBox("上传背景成功");
        break;
    default:
        core::print("onUpload: no screen waits for uploads of kind", *kind);
    }
}

void showServerText(const Args& args) {
    const Json& text = arg(args, 0);
    popup::messageBox(text.is_string() ? text.get<std::string>() : text.dump());
}

// A new default picture of the player: the record, the player's own entry of the picture table
// (head images only) and the screens that show it.
void onSetDefaultImageSucceed(const Args& args) {
    const Json& id = arg(args, 0);
    auto& data = logic::userdata::data();
    data.UserInfo.setImageFile(id.is_string() ? id.get<std::string>() : std::string());
    data.CharIdToImageFile[data.UserInfo.id()] =
        logic::userdata::MediaFile{localName(id, data.UserInfo.id()), data.UserInfo.sex()};
    logic::event::pushEvent("HEAD_ICON_CHANGE", {id});
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
}

void onSetDefaultPhotoSucceed(const Args& args) {
    const Json& id = arg(args, 0);
    logic::userdata::data().UserInfo.setPhotoFile(id.is_string() ? id.get<std::string>()
                                                                   : std::string());
    logic::event::pushEvent("DEFAULT_PHOTO_CHANGE", {id});
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
}

}  // namespace

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onGetImageFileList", onGetImageFileList},
        {"onGetPhotoFileList", onGetPhotoFileList},
        {"onDownload", onDownload},
        {"onDownloadError", onDownloadError},
        {"onStopAudioRecorder", onStopAudioRecorder},
        {"onPlayNextRecord", onPlayNextRecord},
        {"onUploadVoiceSucceed", onUploadVoiceSucceed},
        {"onUploadPhotoSucceed", onUploadPhotoSucceed},
        {"onUploadImageSucceed", onUploadImageSucceed},
        {"onPreUploadBackground", onPreUploadBackground},
        {"onUploadVoiceFailed", onUploadVoiceFailed},
        {"onUploadPhotoFailed", onUploadPhotoFailed},
        {"onUploadImageFailed", onUploadImageFailed},
        {"onUpload", onUpload},
        {"onGetSelfImageList",
         [](const Args& args) { scene::xingxiang_setting::onGetSelfImageList(arg(args, 0)); }},
        {"onGetSelfPhotoList",
         [](const Args& args) { scene::xingxiang_setting::onGetSelfPhotoList(arg(args, 0)); }},
        {"onDelImageSucceed", [](const Args&) { core::call(logic::interface::getSelfImageList); }},
        {"onDelPhotoSucceed", [](const Args&) { core::call(logic::interface::getSelfPhotoList); }},
        {"onDelImageFailed", showServerText},
        {"onDelPhotoFailed", showServerText},
        {"onSetDefaultImageFailed", showServerText},
        {"onSetDefaultPhotoFailed", showServerText},
        {"onSetDefaultImageSucceed", onSetDefaultImageSucceed},
        {"onSetDefaultPhotoSucceed", onSetDefaultPhotoSucceed},
    };
    return table;
}

}  // namespace handler::file
