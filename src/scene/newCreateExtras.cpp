// Tables and pure rules of the creation screen's nature and starter badge steps, videos and
// receptionist lines (see the header).
#include "scene/newCreateExtras.h"

#include <algorithm>

#include "platform/engine/random.h"

namespace scene::newCreate::extras {

const std::array<NatureControl, 5>& natureControls() {
    static const std::array<NatureControl, 5> controls{{
        {"wx", 1, "外向型", "create/xingge02a.png", "create/xingge02b.png"},
        {"nx", 2, "内向型", "create/xingge03a.png", "create/xingge03b.png"},
        {"lz", 3, "理智型", "create/xingge04a.png", "create/xingge04b.png"},
        {"hh", 4, "混合型", "create/xingge01a.png", "create/xingge01b.png"},
        {"qx", 5, "情绪型", "create/xingge05a.png", "create/xingge05b.png"},
    }};
    return controls;
}

const NatureControl* natureControl(int nature) {
    for (const auto& c : natureControls()) {
        if (c.nature == nature) return &c;
    }
    return nullptr;
}

const NatureControl* natureControlNamed(std::string_view name) {
    if (name.size() > 2 && name.substr(name.size() - 2) == "_1") {
        name.remove_suffix(2);
    }
    for (const auto& c : natureControls()) {
        if (name == c.image) return &c;
    }
    return nullptr;
}

const std::array<std::string, 5>& natureList() {
    static const std::array<std::string, 5> names{"外向型", "内向型", "理智型", "混合型",
                                                  "情绪型"};
    return names;
}

const std::array<std::string, 5>& natureDesc() {
    static const std::array<std::string, 5> sentences{
        "外向型的指挥官锋芒毕露，成长偏向攻击。",
        "内向型的指挥官沉稳谨慎，成长偏向防御。",
        "理智型的指挥官坚韧耐久，成长偏向体力。",
        "混合型的指挥官面面俱到，攻击、防御与体力均衡成长。",
        "情绪型的指挥官敢拼敢闯，成长略偏向攻击与体力。",
    };
    return sentences;
}

std::string natureSentence(int nature) {
    if (nature < 1 || nature > 5) return "";
    return natureDesc()[static_cast<std::size_t>(nature - 1)];
}

const std::array<LeavingPop, 5>& leavingPops() {
    static const std::array<LeavingPop, 5> pops{{
        {"wx", 0.0}, {"nx", 0.05}, {"qx", 0.1}, {"lz", 0.15}, {"hh", 0.2}}};
    return pops;
}

std::vector<int> orderBadges(int sex) {
    const auto& ids = sex == 2 ? kBadgeGirlList : kBadgeBoyList;
    std::vector<int> order;
    order.reserve(ids.size());
    while (order.size() < ids.size()) {
        const int id = ids[static_cast<std::size_t>(platform::engine::random::intIn(1, 4) - 1)];
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
    return order;
}

double badgePictureShift(int templateId) {
    if (templateId == 28) return -50;
    if (templateId == 30) return 50;
    return 0;
}

std::string starText(int quality) {
    return quality > 0 ? std::string(static_cast<std::size_t>(quality), '1') : std::string();
}

const std::array<std::string, 3>& dialogDesc() {
    static const std::array<std::string, 3> lines{
        "欢迎来到报到处，指挥官！",
        "您的履历非常出色，总部对您寄予厚望。",
        "手续已经办妥，现在为您转接指挥中心。",
    };
    return lines;
}

const std::array<std::string, 3>& dialogIndex() {
    static const std::array<std::string, 3> clips{"voice_01", "voice_02", "voice_03"};
    return clips;
}

}  // namespace scene::newCreate::extras
