#include "common/template/data/anim.h"

#include <algorithm>
#include <memory>

#include "common/system/core.h"
#include "common/template/listtext.h"

namespace common::template_::data::anim {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"anim",
                              {{"id", integer},
                               {"desc", text},
                               {"name", text},
                               {"pngNum", integer},
                               {"scale", number},
                               {"offsetx", integer},
                               {"offsety", integer},
                               {"runFrame", integer},
                               {"backFrame", integer},
                               {"hurtFrame", integer},
                               {"attackOffset", integer},
                               {"Sound", text},
                               {"atkFrame", integer},
                               {"atkPoint", text},
                               {"skillFrame", integer},
                               {"skillPoint", text},
                               {"skillOffset", integer},
                               {"skillReleaseNum", integer}}};
    return table;
}

namespace {

constexpr int64_t maxTotal = int64_t{1} << 53;

}  // namespace

bool isBodyRow(int64_t id) { return (id >= 1 && id <= 45) || (id >= 997 && id <= 999); }

namespace {

// The pieces of a text between separators, each trimmed of blanks and the empty ones dropped, as
// listtext::split gives them, but as views into the text: every fighter's set-up reads two
// point lists.
struct pieces {
    std::string_view rest;
    char separator;

    static std::string_view trimmed(std::string_view piece) {
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        return piece;
    }
    // The next non-empty piece; false when none is left.
    bool next(std::string_view& piece) {
        while (rest.data() != nullptr) {
            const std::size_t end = rest.find(separator);
            piece = trimmed(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (!piece.empty()) return true;
        }
        return false;
    }
};

std::size_t countPieces(std::string_view text, char separator) {
    pieces all{text, separator};
    std::size_t count = 0;
    for (std::string_view piece; all.next(piece);) ++count;
    return count;
}

}  // namespace

std::optional<std::vector<hitPoint>> decodePointList(std::string_view text) {
    // A view of an empty text still holds a place, so that its one (empty) piece is looked at.
    if (text.data() == nullptr) text = std::string_view("", 0);
    const std::size_t count = countPieces(text, '|');
    if (count == 0) return std::nullopt;
    std::vector<hitPoint> points;
    points.reserve(count);
    double previousFrame = 0;
    int64_t total = 0;
    pieces parts{text, '|'};
    std::string_view part;
    for (std::size_t i = 0; i < count && parts.next(part); ++i) {
        const bool last = i + 1 == count;
        // The values of the point: the first two, and how many there are.
        pieces fields{part, ','};
        std::string_view values[2];
        std::size_t valueCount = 0;
        for (std::string_view value; fields.next(value); ++valueCount)
            if (valueCount < 2) values[valueCount] = value;
        // The last point is a bare frame; a count written there is ignored, it takes the rest.
        if (valueCount == 0 || (!last && valueCount != 2)) return std::nullopt;
        const std::optional<double> frame = listtext::toNumber(values[0]);
        if (!frame || *frame < previousFrame) return std::nullopt;
        hitPoint point;
        point.delay = (*frame - previousFrame) / framesPerSecond;
        if (last) {
            point.rest = true;
            point.total = total;
        } else {
            const std::optional<int64_t> hits = listtext::toWhole(values[1]);
            // A running total past 2^53 is no hit count a battle can land; refused before the
            // sum could overflow.
            if (!hits || *hits < 0 || *hits > maxTotal - total) return std::nullopt;
            total += *hits;
            point.count = *hits;
            point.total = total;
        }
        previousFrame = *frame;
        points.push_back(point);
    }
    return points;
}

std::vector<int64_t> landHits(std::span<const hitPoint> points, int64_t hits) {
    std::vector<int64_t> landed;
    int64_t remaining = std::max<int64_t>(hits, 0);
    for (const hitPoint& point : points) {
        const int64_t here = point.rest ? remaining : std::min(point.count, remaining);
        landed.push_back(here);
        remaining -= here;
    }
    return landed;
}

namespace {

// The row's decoded list; for a list that does not decode, its fault printed (at each ask) and
// one point at frame 0 that takes every hit.
std::span<const hitPoint> pointsOf(const std::optional<std::vector<hitPoint>>& decoded,
                                   const templateRow& body, std::string_view field) {
    if (decoded) return *decoded;
    common::system::core::print("anim " + std::to_string(body.id()) + ": bad " +
                                std::string(field) + " \"" + body.text(field) + "\"");
    static const hitPoint once[] = {{0, 0, 0, true}};
    return once;
}

// Every fighter's set-up asks for its anim row's times: the row's fields are decoded once.
const bodyFields& bodyFieldsOf(const templateRow& body) {
    if (!body.body) {
        auto fields = std::make_shared<bodyFields>();
        fields->runFrame = body.number("runFrame");
        fields->hurtFrame = body.number("hurtFrame");
        fields->atkFrame = body.number("atkFrame");
        fields->skillFrame = body.number("skillFrame");
        fields->skillReleaseNum = body.integer("skillReleaseNum", 1);
        fields->attackPoints = decodePointList(body.text("atkPoint"));
        fields->skillPoints = decodePointList(body.text("skillPoint"));
        fields->name = body.text("name");
        body.body = std::move(fields);
    }
    return *body.body;
}

}  // namespace

const std::string& bodyName(const templateRow& body) { return bodyFieldsOf(body).name; }

fighterTimes timesOf(const templateRow& body, double animationSpeed) {
    if (animationSpeed <= 0) animationSpeed = 1.0;
    const bodyFields& fields = bodyFieldsOf(body);
    fighterTimes times;
    times.runTime = fields.runFrame / framesPerSecond / animationSpeed;
    times.hurtTime = fields.hurtFrame / framesPerSecond;
    times.attackPoints = pointsOf(fields.attackPoints, body, "atkPoint");
    times.skillPoints = pointsOf(fields.skillPoints, body, "skillPoint");
    times.preAttackTime = times.attackPoints.front().delay;
    times.endAttackTime = fields.atkFrame / framesPerSecond - times.preAttackTime;
    times.preSkillTime = times.skillPoints.front().delay;
    times.endSkillTime = fields.skillFrame / framesPerSecond - times.preSkillTime;
    times.skillReleaseNum = fields.skillReleaseNum;
    return times;
}

}  // namespace common::template_::data::anim
