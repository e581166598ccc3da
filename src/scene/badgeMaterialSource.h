// Where an awakening or strengthening material can be won: the chapter the badge workshop
// recommends for a material template, by the chapters the template names, the campaign progress
// and the local date and hour. A pure function over the badge, campaign point and chapter tables;
// owns nothing. The workshop drives it on a release of a material slot of its awakening view.
#pragma once
#include <cstdint>
#include <string>

#include "common/template/data/battleChapter.h"
#include "common/template/loader.h"

namespace scene::badgeMaterialSource {

struct Recommendation {
    const common::template_::templateRow* chapter = nullptr;  // none: show message
    std::string message;
};

// The first chapter of the material's `chapter` list that is available now (a campaign chapter
// reached, a timed chapter on its day before its closing hour, any ticket chapter); without one,
// the message of the closest opening: a campaign chapter not reached, else the timed chapter that
// opens soonest. Chapter ids without a row are skipped; a list that does not read offers none
// (printed).
Recommendation recommend(const common::template_::templateRow& material, std::int64_t pvePointClear,
                         const common::template_::data::battleChapter::calendarTime& now);

// "推荐关卡为【" name "】,立刻前往？".
std::string askText(const common::template_::templateRow& chapter);

}  // namespace scene::badgeMaterialSource
