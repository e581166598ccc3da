// The three diamond-for-gold exchanges, read through the data root as "goldexchange", and the
// exchange popup's texts. The day's allowance is the VIP level's (data/vip goldExchangesLeft).
#pragma once
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::goldexchange {

// The table's fields in position order.
const Schema& schema();

// "今天剩余兑换次数：" + left + "次".
std::string allowanceText(int64_t left);
// The buttons in id order: `diamond` + "钻石=" + `gold` + "金币" ("100钻石=30000金币").
std::vector<std::string> buttonTexts(const Table& exchanges);

}  // namespace common::template_::data::goldexchange
