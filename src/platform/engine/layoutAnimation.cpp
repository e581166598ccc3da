/*
 * Checks the keyframe timelines of a layout file and plays them as engine actions on the tree read
 * from that file. The reading half turns JSON into tracks, or into a message that names the bad
 * place. A registry keyed by file name then holds the tracks beside a weak pointer to the tree, so
 * a tree has to be registered before play can find it, and a later one under the same name takes
 * its place. Started actions are remembered by timeline name, which is how a replay stops the
 * previous run and how isPlaying gets its answer.
 */
#include "platform/engine/layoutAnimation.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/resets.h"

namespace platform::engine::layoutAnimation {
namespace {

struct Started {
    // Weak, so that remembering a run does not keep a node alive once its tree is gone.
    std::weak_ptr<Node> node;
    ActionPtr action;
};

struct Registered {
    std::weak_ptr<ui::Widget> root;
    Animations animations;
    // Finished actions stay listed until the next play of that name or until the entry is cleared,
    // so isPlaying has to ask the actions themselves.
    std::map<std::string, std::vector<Started>> running;
};

// Built on first use, so it is ready whatever the order in which static objects are made.
std::map<std::string, Registered>& registry() {
    static std::map<std::string, Registered> r;
    return r;
}

// A name without a slash comes back unchanged. Only registerTree cuts folders off; play and
// isPlaying look up the name as given, so they need the bare one.
std::string baseName(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

bool finite(const Json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

// An empty result means either a missing key, with error untouched, or a wrong value, with error
// set. The caller tells them apart by error, which must therefore be empty on entry. The same
// holds for number below.
std::optional<Vec2> pair(const Json& frame, const char* key, std::string& error) {
    const auto found = frame.find(key);
    if (found == frame.end()) return std::nullopt;
    if (!found->is_array() || found->size() != 2 || !finite((*found)[0]) || !finite((*found)[1])) {
        error = std::string("\"") + key + "\" is not a pair of numbers";
        return std::nullopt;
    }
    return Vec2{(*found)[0].get<double>(), (*found)[1].get<double>()};
}

std::optional<double> number(const Json& frame, const char* key, std::string& error) {
    const auto found = frame.find(key);
    if (found == frame.end()) return std::nullopt;
    if (!finite(*found)) {
        error = std::string("\"") + key + "\" is not a number";
        return std::nullopt;
    }
    return found->get<double>();
}

// Here after is the previous keyframe's time. With after at 0.5, a time of 0.5 passes and gives a
// step of no length, while 0.4 is refused. A missing time counts as 0, so it passes only while
// after is still 0.
std::optional<Keyframe> readFrame(const Json& frame, double after, std::string& error) {
    if (!frame.is_object()) {
        error = "a keyframe is not an object";
        return std::nullopt;
    }
    Keyframe out;
    const std::optional<double> time = number(frame, "time", error);
    if (!error.empty()) return std::nullopt;
    out.time = time.value_or(0);
    if (out.time < after) {
        error = "keyframe times go back";
        return std::nullopt;
    }
    out.position = pair(frame, "position", error);
    if (error.empty()) out.scale = pair(frame, "scale", error);
    if (error.empty()) out.rotation = number(frame, "rotation", error);
    if (error.empty()) out.opacity = number(frame, "opacity", error);
    if (!error.empty()) return std::nullopt;
    if (out.opacity && (*out.opacity < 0 || *out.opacity > 255)) {
        error = "\"opacity\" is out of 0..255";
        return std::nullopt;
    }
    if (const auto visible = frame.find("visible"); visible != frame.end()) {
        if (!visible->is_boolean()) {
            error = "\"visible\" is not true or false";
            return std::nullopt;
        }
        out.visible = visible->get<bool>();
    }
    return out;
}

std::optional<Track> readTrack(const Json& track, std::string& error) {
    if (!track.is_object()) {
        error = "a track is not an object";
        return std::nullopt;
    }
    Track out;
    if (const auto node = track.find("node"); node != track.end()) {
        if (!node->is_string()) {
            error = "a track's \"node\" is not a text";
            return std::nullopt;
        }
        out.node = node->get<std::string>();
    }
    const auto frames = track.find("frames");
    if (frames == track.end() || !frames->is_array()) {
        error = "track \"" + out.node + "\" has no list of frames";
        return std::nullopt;
    }
    // Starting from 0 also refuses a negative time in the first keyframe.
    double after = 0;
    for (const Json& frame : *frames) {
        std::optional<Keyframe> keyframe = readFrame(frame, after, error);
        if (!keyframe) {
            // Each level puts its own name in front, giving for example: animation "show": track
            // "panel/btn": keyframe times go back.
            error = "track \"" + out.node + "\": " + error;
            return std::nullopt;
        }
        after = keyframe->time;
        out.frames.push_back(std::move(*keyframe));
    }
    return out;
}

NodePtr nodeAt(const NodePtr& root, const std::string& path) {
    NodePtr node = root;
    std::size_t start = 0;
    // For "panel/btn" the first round takes characters 0 to 4 and moves start to 6, the second
    // takes "btn" and moves start to 10, past the end. An empty path skips the loop and gives the
    // root; a missing child makes node null and ends the walk.
    while (node && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        node = node->childByName(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return node;
}

void apply(Node& node, const Keyframe& frame) {
    if (frame.position) node.setPosition(frame.position->x, frame.position->y);
    if (frame.scale) node.setScale(frame.scale->x, frame.scale->y);
    if (frame.rotation) node.setRotation(*frame.rotation);
    if (frame.opacity) node.setOpacity(*frame.opacity);
    if (frame.visible) node.setVisible(*frame.visible);
}

// The moves from one keyframe to the next, together; the visibility changes on arrival.
ActionPtr segment(const Keyframe& to, double seconds) {
    // The delay makes the step last its full time even when the keyframe moves nothing, so a
    // keyframe with just a visibility flag still waits for its moment and later ones are not
    // pulled forward.
    std::vector<ActionPtr> parts{action::delay(seconds)};
    if (to.position) parts.push_back(action::moveTo(seconds, *to.position));
    if (to.scale) parts.push_back(action::scaleTo(seconds, to.scale->x, to.scale->y));
    if (to.rotation) parts.push_back(action::rotateTo(seconds, *to.rotation));
    if (to.opacity) parts.push_back(action::fadeTo(seconds, *to.opacity));
    std::vector<ActionPtr> steps{action::spawn(std::move(parts))};
    if (to.visible) {
        const bool visible = *to.visible;
        steps.push_back(action::callFunc(
            [visible](const NodePtr& node, Action&) { node->setVisible(visible); }));
    }
    return action::sequence(std::move(steps));
}

}  // namespace

std::optional<Animations> read(const Json& member, std::string& error) {
    // The helpers take a non-empty error as the sign of failure, so a text left over from the
    // caller would refuse a good file.
    error.clear();
    if (!member.is_object()) {
        error = "\"animations\" is not an object";
        return std::nullopt;
    }
    Animations out;
    for (const auto& [name, tracks] : member.items()) {
        if (!tracks.is_array()) {
            error = "animation \"" + name + "\" is not a list of tracks";
            return std::nullopt;
        }
        Timeline timeline;
        for (const Json& track : tracks) {
            std::optional<Track> read = readTrack(track, error);
            if (!read) {
                error = "animation \"" + name + "\": " + error;
                return std::nullopt;
            }
            timeline.push_back(std::move(*read));
        }
        out[name] = std::move(timeline);
    }
    return out;
}

void registerTree(const std::string& file, const ui::WidgetPtr& root, Animations animations) {
    Registered& entry = registry()[baseName(file)];
    entry.root = root;
    entry.animations = std::move(animations);
    // Forgets the old tree's actions without stopping them; from here on isPlaying speaks of the
    // new tree.
    entry.running.clear();
}

bool play(const std::string& file, const std::string& name) {
    const auto found = registry().find(file);
    const ui::WidgetPtr root = found == registry().end() ? nullptr : found->second.root.lock();
    if (!root) {
        writeLine("layout animation " + name + ": no live tree of " + file);
        return false;
    }
    Registered& entry = found->second;
    const auto timeline = entry.animations.find(name);
    if (timeline == entry.animations.end()) {
        writeLine("layout animation " + name + ": " + file + " has none of that name");
        return false;
    }
    std::vector<Started>& running = entry.running[name];
    // The old run is stopped before the first keyframe is applied, or its actions would go on
    // changing the same nodes alongside the new ones.
    for (const Started& started : running) {
        if (const NodePtr node = started.node.lock()) node->stopAction(started.action);
    }
    running.clear();
    for (const Track& track : timeline->second) {
        const NodePtr node = nodeAt(root, track.node);
        if (!node || track.frames.empty()) continue;
        apply(*node, track.frames.front());
        std::vector<ActionPtr> steps;
        // Steps last the difference between neighbouring times: keyframes at 0, 0.5 and 2 give
        // steps of 0.5 and 1.5 seconds.
        for (std::size_t i = 1; i < track.frames.size(); ++i)
            steps.push_back(
                segment(track.frames[i], track.frames[i].time - track.frames[i - 1].time));
        // A track with a single keyframe is finished once apply has set it, so it leaves nothing
        // for isPlaying to find.
        if (steps.empty()) continue;
        if (ActionPtr started = node->runAction(action::sequence(std::move(steps))))
            running.push_back({node, std::move(started)});
    }
    return true;
}

bool isPlaying(const std::string& file, const std::string& name) {
    const auto found = registry().find(file);
    if (found == registry().end() || found->second.root.expired()) return false;
    const auto running = found->second.running.find(name);
    if (running == found->second.running.end()) return false;
    for (const Started& started : running->second) {
        if (started.action->isRunning()) return true;
    }
    return false;
}

void releaseAll() { registry().clear(); }

void reset() { registry().clear(); }

TAVO_RESET(reset);

}  // namespace platform::engine::layoutAnimation
