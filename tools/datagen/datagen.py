#!/usr/bin/env python3
"""Writes the sample data set: one JSON file per data table under res/data/.

The field names and types come from the table units (src/common/template/data/<table>.cpp), and
every value is checked against its field's type, so the files always match what the loader
expects. Rows that the rules of the system fix (level thresholds, prices, the battle counters, the
tutorial battle's fighters, the waves of campaign point 1) are written out as the rules give them
or computed from the rule that defines them; every other row is a sample of our own, consistent
with the id ranges and cross references between the tables.

Run from anywhere:  python3 tools/datagen/datagen.py
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
UNITS = os.path.join(ROOT, 'src', 'common', 'template', 'data')
OUT = os.path.join(ROOT, 'res', 'data')


def unit_fields(table):
    """The table unit's fields in position order, each a (name, type) pair: integer, number or text."""
    text = open(os.path.join(UNITS, table + '.cpp'), encoding='utf-8').read()
    # The field list ends at the first "}}"; a whole-table check may follow it.
    block = re.search(r'Schema table\{\s*"%s",\s*\{(.*?\})\}' % re.escape(table), text, re.S)
    typed = re.findall(r'\{"([^"]+)", (integer|number|text)\}', block.group(1))
    assert len(typed) == len(re.findall(r'"([^"]+)"', block.group(1))), (table, 'untyped field')
    return typed


def fits(value, kind):
    """What the loader accepts: a whole number within 2^53, any number, or a text."""
    if kind == 'text':
        return isinstance(value, str)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return False
    return kind == 'number' or (value == int(value) and abs(value) <= 2 ** 53)


TABLES = {}


def rows(table, *entries):
    TABLES.setdefault(table, []).extend(entries)


def write_all():
    os.makedirs(OUT, exist_ok=True)
    for unit in sorted(os.listdir(UNITS)):
        if not unit.endswith('.cpp') or unit == 'gametemplate.cpp':
            continue
        table = unit[:-4]
        typed = unit_fields(table)
        fields = [name for name, _ in typed]
        out_rows = []
        seen = set()
        for entry in sorted(TABLES.get(table, []), key=lambda e: e['id']):
            extra = set(entry) - set(fields)
            assert not extra, (table, entry['id'], extra)
            assert entry['id'] not in seen, (table, entry['id'])
            seen.add(entry['id'])
            row = [entry.get(name, '' if kind == 'text' else 0) for name, kind in typed]
            for value, (name, kind) in zip(row, typed):
                assert fits(value, kind), (table, entry['id'], name, kind, value)
            out_rows.append(row)
        lines = ',\n'.join('  ' + json.dumps(r, ensure_ascii=False) for r in out_rows)
        body = '{"fields": %s,\n "rows": [\n%s\n]}\n' % (json.dumps(fields), lines)
        with open(os.path.join(OUT, table + '.json'), 'w', encoding='utf-8') as f:
            f.write(body)


def interpolate(known, last):
    """Values for ids 1..last through the given (id, value) pairs, straight lines between them."""
    points = sorted(known.items())
    values = {}
    for (a, va), (b, vb) in zip(points, points[1:]):
        for i in range(a, b + 1):
            values[i] = va + (vb - va) * (i - a) // (b - a)
    assert max(values) == last
    return values


# ---------------------------------------------------------------------------------------------
# Tables whose rows the rules fix.

COUNTERS = [
    ('总回复', '点', 1), ('总伤害', '点', 1), ('水属性元素连线', '次', 1), ('火属性元素连线', '次', 1),
    ('木属性元素连线', '次', 1), ('雷属性元素连线', '次', 1), ('水属性元素消除', '个', 1),
    ('火属性元素消除', '个', 1), ('木属性元素消除', '个', 1), ('雷属性元素消除', '个', 1),
    ('爆发力使用', '次', 1), ('爆发力消除元素', '个', 1), ('单次爆发力伤害', '点', 1),
    ('单次回复血量', '点', 1), ('水属性幻神上阵', '个', 1), ('火属性幻神上阵', '个', 1),
    ('木属性幻神上阵', '个', 1), ('雷属性幻神上阵', '个', 1), ('战斗结束时，所有幻神HP百分比', '%', 1),
    ('战斗结束时回合数', '个', 2),
]
for i, (desc, count, kind) in enumerate(COUNTERS, 1):
    rows('battleCount', dict(id=i, desc=desc, count=count, type=kind))

UPGRADES = {
    1: [100, 75, 65, 60, 55, 50, 47, 44, 41, 38, 35, 32, 29, 27, 25, 23, 21, 20, 20],
    2: [100, 75, 65, 55, 45, 40, 35, 30, 28, 26, 24, 22, 20, 20],
    3: [100, 75, 65, 50, 40, 35, 30, 25, 20],
}
next_id = 1
for group, percents in UPGRADES.items():
    for lv, percent in enumerate(percents, 1):
        rows('skillUpgrade', dict(id=next_id, group=group, lv=lv, percent=percent))
        next_id += 1
assert next_id == 43

# worth and hireLimit (the recruit price and how many recruitments each price step lasts) are
# columns of our own, sample values.
for i, (exp, dear, photos, god, max_dear, worth, hire_limit) in enumerate([
        (0, 30, 10, 0, 100, 1000, 10), (5000, 130, 20, 1000, 999999999, 2000, 10),
        (50000, 730, 30, 2000, 999999999, 4000, 10), (900000, 3730, 40, 3000, 999999999, 8000, 8),
        (1900000, 12730, 50, 4000, 999999999, 16000, 8),
        (4900000, 42730, 60, 5000, 999999999, 32000, 6),
        (10900000, 102730, 70, 6000, 999999999, 64000, 5),
        (20900000, 202730, 80, 7000, 999999999, 128000, 5)], 1):
    rows('charmExp', dict(id=i, exp=exp, dear=dear, photoCnt=photos, godExp=god, maxDear=max_dear,
                          worth=worth, hireLimit=hire_limit))

# Badge levels follow their rule exactly.
D = [0, 5, 10, 20, 20, 20, 20, 30, 30, 40, 40, 40, 40, 50, 50, 60, 60, 60, 60, 70, 70, 80, 80]
exp, inc = 0, 5
badge_exp = {1: 0}
for level in range(1, 150):
    exp += inc
    badge_exp[level + 1] = exp
    d = D[level - 1] if level <= 23 else (600 + 260 * ((level - 24) // 6) +
                                            [0, 40, 90, 130, 180, 220][(level - 24) % 6])
    inc += d
for level, value in {2: 5, 5: 40, 10: 450, 20: 4060, 25: 8090, 26: 9650, 30: 22760, 50: 340210,
                     90: 3343760, 130: 11816650, 150: 18970760}.items():
    assert badge_exp[level] == value, (level, badge_exp[level], value)
for level, value in badge_exp.items():
    rows('badgeExp', dict(id=level, exp=value))

for lv in range(1, 21):
    limit = [60000, 200000, 400000, 700000, 1100000, 1500000][lv - 1] if lv <= 6 else 1500000 + 500000 * (lv - 6)
    rows('expContainer', dict(id=lv, lv=lv, expLimit=limit, gold=1 if lv == 1 else 5000 * 2 ** (lv - 2)))

PVP_EXP = [0, 500, 1200, 2000, 3000, 5000, 8000, 12000, 15000, 18000, 23000, 28000, 33000, 38000,
           46000, 54000, 62000, 70000, 80000, 90000, 100000, 115000, 130000, 145000, 160000, 175000,
           190000, 205000]
PVP_NAME = ["通神者", "御神座『战招』", "御神座『刃阵』", "御神座『大千统』", "大神座『守呈』", "大神座『力制』",
            "大神座『大法师』", "权神座『红莲』", "权神座『幻师』", "权神座『苍权将』", "能神座『英知』",
            "能神座『天魔』", "能神座『才召禄』", "力神座『光翼』", "力神座『圣召』", "力神座『威天主』",
            "主神座『辉帅』", "主神座『天星』", "主神座『大光帝』", "上神座『凤凰』", "上神座『罗刹』",
            "上神座『式守护』", "智神座『辉龙』", "智神座『鬼神』", "智神座『精灵帅』", "炙神座『魔皇』",
            "炙神座『圣世神』", "炙神座『神霸王』"]
PVP_GIFT = {1: '', 2: '2,1', 6: '2,1', 10: '2,2', 14: '2,2', 18: '2,2', 22: '2,2', 26: '2,5',
            3: '5,7,15', 11: '5,12,20', 28: '5,26,20'}
for rank in range(1, 29):
    # Fragment gifts of the ranks the rules leave unnamed are our own (badge 7, 12 or 26).
    gift = PVP_GIFT.get(rank, '5,%d,%d' % ((7, 12, 26)[rank % 3], 15 if rank < 11 else 20))
    rows('pvpExp', dict(id=rank, exp=PVP_EXP[rank - 1], name=PVP_NAME[rank - 1], gift=gift))

for i, (desc, diamond, coupons, gold, limit) in enumerate([
        ("战斗复活", 500, 1, -1, 99999), ("购买活力", 500, -1, -1, 99999), ("购买包裹", 500, 1, -1, 99999),
        ("扩充好友", 500, 1, -1, 99999), ("抽卡", 500, 1, 50000, 99999), ("竞技点恢复", 500, 1, -1, 99999),
        ("机缘点恢复", 500, 1, -1, 99999), ("购买被动技能点", 500, 1, -1, 99999),
        ("砖石兑换金币限制次数", 3, 0, 0, 99999), ("探索快速完成", 40, -1, 0, 99999),
        ("团队副本战斗点恢复", 500, 1, -1, 99999), ("购买道具包裹数量", 500, 1, -1, 999999)], 1):
    rows('consume', dict(id=i, desc=desc, diamond=diamond, coupons=coupons, gold=gold, limit=limit))

for i, (lv, diamond, coupe) in enumerate([(1, 300, 3), (5, 500, 5), (10, 1000, 8), (15, 1000, 10),
                                          (20, 1200, 12), (30, 1500, 15), (40, 2000, 20), (50, 2500, 25)], 1):
    rows('financing', dict(id=i, lvNeed=lv, diamond=diamond, coupe=coupe))

for i, (diamond, gold) in enumerate([(100, 30000), (500, 160000), (1000, 350000)], 1):
    rows('goldexchange', dict(id=i, diamond=diamond, gold=gold))

INVITES = [(0, 1, 0, "2010"), (1, 5, 0, "2014"), (2, 5, 5, "2014"), (2, 10, 10, "2019;2020;2021"),
           (2, 10, 15, "2014"), (2, 10, 20, "2016;2017;2018"), (2, 10, 30, "2011"), (2, 10, 40, "2012"),
           (2, 10, 50, "2012"), (2, 1, 100, "2013")]
for i, (kind, times, lv, rewards) in enumerate(INVITES, 1):
    rows('invite', dict(id=i, type=kind, limitTime=times, lv=lv, rewardList=rewards))

rows('timeRecover',
     dict(id=1, second=43200, num=1, desc="物资石恢复时间", tid=1001, limit=15, initCnt=1),
     dict(id=2, second=86400, num=1, desc="财富石恢复时间", tid=1002, limit=15, initCnt=1))

QUEST_COUNTS = [("累计消耗活力", "点"), ("特定关卡击破", "次"), ("累积登录天数达到", "天"), ("玩家等级达到", "级"),
                ("累积释放技能", "次"), ("累积使用超级连线达到", "次"), ("累积击杀水属性怪物达到", "次"),
                ("累积击杀火属性怪物达到", "次"), ("累积击杀木属性怪物达到", "次"), ("累积送出魅力礼物的魅力值达到", "点"),
                ("累积产出亲密度达到", "点"), ("累积强化幻神", "次"), ("累积进化幻神", "次"), ("被关注数量人达到", "个"),
                ("关注数量达到", "个"), ("累积竞技场挑战次数达到", "次"), ("累积攻打珍宝岛宝箱君次数达到", "次"),
                ("累积完成探索", "次"), ("任意精灵使者等级达到", "级"), ("解锁任意幻神数量达到", "个"),
                ("招募精灵使者数量达到", "个"), ("上传头像照片", "张"), ("超级模式连线次数达到", "次"), ("累计充值钻石", "个"),
                ("赠送推荐女主播钻石礼物次数", "次"), ("首次充值", "次"), ("直播间名望排名", "名"), ("直播间在线时间", "分钟"),
                ("任意直播间增送钻石礼物", "次"), ("任意直播间赠送礼物", "次"), ("主播间战斗次数", "次"), ("赠送月饼", "个"),
                ("赠送主播礼物钻石数量", "钻"), ("不会计数的quest", "num")]
for i, (desc, cnt) in enumerate(QUEST_COUNTS, 1):
    rows('questCountType', dict(id=i, desc=desc, cnt=cnt))

# Level tables: the columns that follow a rule are computed; the experience columns hold the
# levels the rules fix and our own values between them.
EXP_KNOWN = {1: 0, 2: 100, 3: 300, 10: 6120, 20: 42220, 50: 767020, 100: 9628920, 149: 47034620,
             150: 48324820}
player_exp = interpolate(EXP_KNOWN, 150)
for lv in range(1, 151):
    if lv <= 84:
        active = 150 + 10 * ((lv + 1) // 3) + 50 * (0 if lv < 15 else (lv - 5) // 10)
    else:
        active = 840 + 10 * ((lv - 85) // 2) + (50 if lv >= 95 else 0)
    slot = 1 if lv < 20 else 2 if lv < 45 else 3 if lv < 75 else 4
    rows('exp', dict(id=lv, lv=lv, exp=player_exp[lv], active=active,
                     friendsNum=min(100, 20 + 2 * ((lv - 1) // 2)), open_slot=slot,
                     cost=2 * lv if lv <= 100 else 2 * (lv - 1)))
assert TABLES['exp'][14]['active'] == 250 and TABLES['exp'][83]['active'] == 780
assert TABLES['exp'][94]['active'] == 940 and TABLES['exp'][149]['active'] == 1210

role_known = {1: 0}
for lv in range(1, 10):
    role_known[lv + 1] = role_known[lv] + 1000 + 250 * (lv - 1) * (lv + 2)
assert role_known[10] == 87000
role_known.update({11: 121500, 50: 19968200, 100: 354311400, 106: 434202600})
for lv, value in interpolate(role_known, 106).items():
    rows('roleExp', dict(id=lv, level=lv, exp=value))

for i in range(1, 6):
    rows('summon', dict(id=i, name="女神降临", res="001", positionHurt=400,
                        believer=[0, 101, 501, 2001, 5001][i - 1], sounds="effect_04"))

# ---------------------------------------------------------------------------------------------
# Sample rows of our own.

# Buffs. Families and levels as the blocks of the table lay them out.
def buff(id, name, group, level, type, prop, num, vaiety, cond, icon='004', kinds='', desc=None):
    rows('buff', dict(id=id, name=name, group=group, level=level, description=desc or name,
                      type=type, propName=prop, propNum=num, round=int(cond.split(',')[1]) if cond.startswith('0,') else 0,
                      vaiety=vaiety, icon=icon, buffRemoveCond=cond, typeList=kinds))

for level in range(1, 6):
    buff(level, '攻击强化', 1, level, 2, 'atk_upR', str(5 * level), 1, '0,3')
    buff(5 + level, '防御削弱', 2, level, 2, 'def_downR', str(5 * level), 2, '0,2', '003', '2')
    buff(10 + level, '灼烧', 3, level, 2, 'bleed', str(10 * level), 2, '0,3', '007', '1')
buff(19, '持续恢复', 4, 1, 2, 'restoreR', '5', 1, '', '009')
buff(20, '生命强化', 5, 1, 2, 'hp_upR', '10', 1, '', '010')
buff(30, '冰冻', 6, 1, 2, 'frozen', '', 2, '0,1', '011')
buff(31, '眩晕', 7, 1, 2, 'restriction', '', 2, '0,1', '012', '5')
buff(32, '封印', 8, 1, 2, 'seal', '', 2, '0,2', '013')
buff(33, '抵抗', 9, 1, 3, 'resistance', '30', 1, '0,3', '014')
buff(69, '技能封印', 20, 1, 4, 'skillSeal', '', 2, '0,4', '015')
buff(70, '技能封印', 20, 1, 5, 'skillSeal', '', 2, '0,5', '015')
buff(71, '技能封印', 20, 1, 6, 'skillSeal', '', 2, '0,6', '015')
buff(105, '坚守', 25, 1, 3, 'def_upR', '20', 1, '0,3', '016')
buff(119, '迟缓', 26, 1, 2, 'seal', '', 2, '0,2', '013')
for i, id in enumerate(range(121, 125)):
    buff(id, '守护之盾', 33 + i, 1, 2, 'all_parryR', str(30 + 10 * i), 1, '3,2', '017')
buff(501, '元素亲和', 38, 1, 3, 'addTypeRate', '2;40', 1, '0,3', '')
buff(502, '全队鼓舞', 39, 1, 3, 'atk_upR', '15', 1, '0,3', '004')
# 1001 is the link-streak marker that a streak skill puts on its target: it carries no rule and
# no removal condition; the attack rules take it off when the streak breaks.
buff(1001, '连锁标记', 40, 1, 0, '', '', 0, '', '004')
for level in range(2, 6):
    buff(1000 + level, '狂怒', 1, level, 2, 'atk_upR', str(8 * level), 1, '0,3', '004')
for family, first in ((1500, 1500), (1501, 1503), (1502, 1506)):
    prop = {1500: 'atk_upR', 1501: 'def_upR', 1502: 'hp_upR'}[family]
    for level in range(1, 4):
        buff(first + level - 1, '副本祝福', family, level, 2, prop, str(5 * level), 1, '0,5', '018')
for i, kind in enumerate(['1', '4', '5']):
    buff(1509 + i, '副本免疫', 1504, 1, 2, 'resistBuff', kind, 1, '0,5', '018')
buff(2001, '火焰幻神', 100, 1, 2, 'bleed', '20', 2, '0,2', '', '1')
buff(2002, '火焰幻神', 100, 2, 2, 'bleed', '30', 2, '0,2', '', '1')
buff(2003, '雷霆幻神', 101, 1, 2, 'def_downR', '10', 2, '0,2', '019', '2')
buff(2004, '雷霆幻神', 101, 2, 2, 'def_downR', '20', 2, '0,2', '019', '2')
buff(2005, '附魔之刃', 102, 1, 2, 'atkWithBuff', '2001,30;2003,30', 1, '0,3', '020')
for i in range(1, 6):
    buff(3000 + i, '降临·%d' % i, 300 + i, 1, 2, ['atk_upR', 'def_upR', 'hp_upR', 'all_parryR', 'restoreR'][i - 1],
         str(10 + i), 1, '0,3', '021')
    buff(3005 + i, '双生降临·%d' % i, 305 + i, 1, 2, 'atk_harm_upR', str(10 + 2 * i), 1, '0,3', '022')
for level in range(1, 11):
    buff(3010 + level, '空间之力', 311, level, 0, 'attributeHurtR', str(level), 0, '0,3', '')

# Animations: badge bodies and hit effects.
BODY_POINTS = {1: ('12', '6,1|13,1|25', 3), 2: ('8,1|21', '10,1|24', 2), 3: ('15', '20', 1),
               4: ('6,1|12,1|18', '8,1|16,1|24,1|32', 4), 5: ('10', '14,1|28', 2), 997: ('12', '20', 1)}
for id, (atk, skill, releases) in BODY_POINTS.items():
    rows('anim', dict(id=id, desc='幻神%d' % id, name='animation_b_%03d' % id, pngNum=1, scale=1,
                      offsetx=0, offsety=-79, runFrame=4, backFrame=8, hurtFrame=4, attackOffset=200,
                      atkFrame=30, atkPoint=atk, skillFrame=40, skillPoint=skill, skillOffset=150,
                      skillReleaseNum=releases))
for id, sound in ((2007, 'effect_03'), (2008, 'effect_05'), (2011, 'effect_07'), (2012, 'effect_08'),
                  (2028, 'effect_01'), (2035, 'effect_10'), (2036, 'effect_11'), (2038, 'effect_12'),
                  (3001, 'effect_02')):
    rows('anim', dict(id=id, desc='击中', name='effects_a%03d' % (id % 1000), pngNum=1, scale=1.2,
                      offsetx=0, offsety=20, Sound=sound, atkPoint='1', skillPoint='1',
                      skillReleaseNum=1))

# Passives.
def passive(id, name, group, level, prop, num, target=0, nature=0, type=0, buff1=0, rate1=0, remark=''):
    rows('passive', dict(id=id, name=name, group=group, effectNature=nature, type=type, level=level,
                         description='%s Lv.%d' % (name, level), targetClass=target, propName=prop,
                         propNum=num, buff1=buff1, rate1=rate1, remark=remark))

for level in range(1, 4):
    passive(level, '坚甲', 1, level, 'def_upR', str(10 * level))
    passive(3 + level, '狂暴', 2, level, 'atk_upR', str(5 + 5 * level))
passive(1001, '闪避', 500, 1, 'dodge', '12')
passive(1002, '守护', 501, 1, '', '', buff1=105, rate1=40)
passive(1003, '吸血', 502, 1, 'Vampire', '10;50')
for i, prop in enumerate(['atk_upR', 'def_upR', 'hp_upR', 'crit']):
    passive(1040 + i, '项链之力', 539, 1, prop, '10')
for level in range(1, 5):
    passive(3000 + level, '首领威压', 3001, level, 'all_parryR', str(5 * level))
for i in range(4):
    passive(3029 + i, '首领护盾', 3008 + i, 1, '', '', buff1=121 + i, rate1=100)
for family in range(5001, 5006):
    for level in (1, 2):
        passive(5001 + 2 * (family - 5001) + level - 1, '天赋%d' % (family - 5000), family, level,
                ['atk_upR', 'def_upR', 'hp_upR', 'dodge', 'crit'][family - 5001], str(10 * level),
                remark='幻神%d' % (family - 5000))
HARM = [110, 115, 120, 125, 135, 140, 145, 150, 155, 165]
for wish in range(1, 30):
    family = 5999 + wish
    nature = 0 if wish > 16 else (wish - 1) % 4 + 1
    for level in range(1, 11):
        if wish % 3 == 1:
            prop, num = 'atk_harm_upR', str(HARM[level - 1])
        elif wish % 3 == 2:
            prop, num = 'SuperChainUp', str(100 + 5 * level)
        else:
            prop, num = 'Vampire', '%g;50' % (2.5 * level)
        passive(6000 + 10 * (wish - 1) + level - 1, '神力%d' % wish, family, level, prop, num,
                target=1 if prop != 'SuperChainUp' else 2, nature=nature, type=2)

for wish in range(1, 30):
    code = (wish - 1) % 4 + 1 if wish <= 16 else 0
    rows('wish', dict(id=wish, passiveList=','.join(str(6000 + 10 * (wish - 1) + i) for i in range(10)),
                      spNeed='2,4,4,8,8,10,10,12,14', name='神力%d' % wish,
                      desc='提升x.xx倍' if wish % 3 != 0 else '提升xx%', open=wish, weight=50,
                      res='%03d' % ((wish - 1) % 4 + 1),
                      battleCnt=';'.join('%d,%d' % (code, 100 * (i + 1)) for i in range(6)), roleTid=0))

# Skills: the first set, badge lines, single skills, monster skills and stone skills.
def skill(id, name, group, level, target, prop='', num='', need=30, limit=15, upgrade=2, buff2=0, rate2=0,
          buff3=0, rate3=0, anim='', blow=1, **more):
    entry = dict(id=id, name=name, group=group, type=1, level=level, description=name,
                 targetClass=target, propName=prop, propNum=num, skillres=2, releaseNum=1,
                 blowNum=blow, buff2=buff2, rate2=rate2, buff3=buff3, rate3=rate3, needSp=need,
                 reduceSp=1, lvLimit=limit, skillUpgradeGroup=upgrade, skillhurtanimid=anim)
    entry.update(more)
    rows('skill', entry)

skill(1, '连击', 1, 1, 4, 'multipleHurt', '120', need=40, limit=20, upgrade=1, blow=3, type=0)
# Line 51 deals fixed damage, which ignores defence: the first battle's hint has badge 3 cast it
# on the boss whose defence stops plain attacks.
for level in range(1, 7):
    skill(500 + level, '烈焰斩', 51, level, 1, 'position', str(600 + 100 * level),
          need=50 if level < 6 else 10, limit=20, upgrade=1, buff2=2001 if level < 6 else 2002, rate2=50)
for level in range(1, 5):
    skill(506 + level, '雷霆击', 55, level, 4, 'multipleHurt', str(80 + 10 * level),
          need=40 if level < 4 else 15, limit=15, upgrade=2, buff2=2003, rate2=60)
for level in range(1, 4):
    skill(510 + level, '治愈之泉', 91, level, 3, 'restoreR', str(15 + 5 * level),
          need=30 if level < 3 else 5, limit=10, upgrade=3)
skill(2001, '元素转换', 103, 1, -1, 'typeToType', '1;2', buff3=501, rate3=100)
skill(7001, '重击', 701, 1, 1, 'position', '800', need=0)
skill(7002, '吸取', 702, 1, 4, 'clearPower', '10', need=0)
skill(7003, '迟缓', 703, 1, 1, 'addMonsterRoundCnt', '2;119', need=0)
skill(9022, '冰封', 922, 1, 4, 'multipleHurt', '150', need=35, buff2=30, rate2=30)
for i in range(4):
    skill(10001 + i, '晶石之力', 1, i + 1, 2, '', '', need=100, limit=10, upgrade=0,
          buff2=502, rate2=100, anim='2035')
    TABLES['skill'][-1]['reduceSp'] = 5
skill(10005, '晶石治愈', 30, 1, 3, 'restoreR', '20', need=100, limit=10, upgrade=0, anim='2036')
TABLES['skill'][-1]['reduceSp'] = 5

# Growth lines, all from their rules: the 56 standard lines, the faction lines of every element,
# kind and grade, the newbie lines, the material lines and one line per personality.
STEPS = {  # kind: per-step attack/defence/hp by quality 1-8
    'badge': ['15/7/44', '15/7/45', '15/7/46', '14/7/47', '13/7/47', '14/8/51', '15/9/54', '16/10/61'],
    'boss': ['20/7/44', '20/7/67', '21/7/92', '20/8/117', '22/8/141', '26/8/178', '29/8/216', '32/8/274'],
    'exp': ['28/10/0', '28/10/0', '29/10/0', '29/10/0', '30/10/0', '30/10/0', '31/10/0', '31/10/0'],
    'badgeAtk': ['17/5/41', '17/5/42', '17/5/43', '16/5/44', '15/5/44', '16/6/48', '17/7/51', '19/7/58'],
    'bossAtk': ['34/5/41', '34/5/63', '35/5/86', '34/10/110', '33/10/132', '32/11/168', '33/12/204', '37/12/261'],
    'badgeDef': ['12/8/45', '12/8/46', '12/8/47', '11/8/48', '10/8/48', '11/9/52', '12/10/55', '13/11/62'],
    'bossDef': ['25/8/45', '25/8/69', '26/8/94', '25/13/120', '24/13/144', '23/14/182', '24/15/220', '27/16/279'],
}
GRADES = ['F', 'E', 'D', 'C', 'B', 'A', 'S', 'SS']
ELEMENTS = {1: '水', 2: '火', 3: '木', 4: '雷'}
FACTION_BASE = {1: 500, 2: 700, 4: 800, 3: 900}   # water, fire, thunder, wood
# The awakening series of each element: A1-A5 and C1-C5, badge grades 3 to 7.
SERIES = {1: (1025, 1040), 2: (1030, 1045), 3: (1035, 1050), 4: (1073, 1078)}


def evolution_for(factions, quality):
    a0, c0 = SERIES[factions]
    A = lambda n: a0 + n - 1
    C = lambda n: c0 + n - 1
    lists = {1: [A(1)], 2: [A(1), A(1)], 3: [A(1), A(2), C(1)], 4: [A(2), A(2), A(3), A(3), C(2)],
             5: [A(3), A(3), A(4), A(4), C(3)], 6: [A(4), A(4), A(5), A(5), C(3), C(4)],
             7: [A(5), A(5), C(4), C(4), C(5), C(5)], 8: []}
    return ','.join(str(i) for i in lists[quality])


def grow_line(id, steps, quality, remarks, name='', type=1, preference=0, evolution='', func_base=''):
    atk, def_, hp = (int(v) for v in steps.split('/'))
    rows('growUp', dict(id=id, name=name, type=type, preference=preference, Remarks=remarks, quality=quality,
                        atkbase=atk, defbase=def_, hpbase=hp, evolution=evolution, func=0, funcBase=func_base))

for block, kind in enumerate(['badge', 'boss', 'exp', 'badgeAtk', 'bossAtk', 'badgeDef', 'bossDef']):
    for q in range(1, 9):
        grow_line(8 * block + q, STEPS[kind][q - 1], q, '%s%s' % (kind, GRADES[q - 1]))
for factions, base in FACTION_BASE.items():
    for k, kind in enumerate(['badge', 'badgeAtk', 'badgeDef']):
        for q in range(1, 9):
            grow_line(base + 10 * k + q, STEPS[kind][q - 1], q, '%s系%s%s' % (ELEMENTS[factions], kind, GRADES[q - 1]),
                      evolution=evolution_for(factions, q))
for factions in range(1, 5):
    grow_line(2000 + factions, '15/8/45', 2, '%s系新手' % ELEMENTS[factions], name='新手',
              evolution=evolution_for(factions, 2))
BEAST_FIRST = {1: 1001, 2: 1009, 3: 1017, 4: 1065}   # grade 1 of each element's beasts
for factions in range(1, 5):
    for g in range(1, 5):
        beast = BEAST_FIRST[factions] + g - 1
        grow_line(3000 + 4 * (factions - 1) + g, '15/7/44', g, '%s系素材%d' % (ELEMENTS[factions], g), name='素材',
                  evolution=','.join([str(beast)] * (3 if g <= 2 else 2)))
for preference, (name, steps, base) in enumerate([('外向型', '14/5/37', '12;0.6;40'), ('内向型', '10/9/39', '8;1.2;35'),
                                                  ('理性型', '9/5/55', '13;3;30'), ('综合型', '12/7/39', '10;1;30'),
                                                  ('感性型', '16/3/35', '10;1.5;25')], 1):
    grow_line(1001 + 8 * (preference - 1), steps, 1, '女神%s' % name, name=name, type=2, preference=preference,
              func_base=base)
assert len(TABLES['growUp']) == 177, len(TABLES['growUp'])
GROWN = {r['id']: r for r in TABLES['growUp']}
for id, listed in {503: '1025,1026,1040', 2002: '1030,1030', 3001: '1001,1001,1001', 3004: '1004,1004',
                   508: '', 1: ''}.items():
    assert GROWN[id]['evolution'] == listed, (id, GROWN[id]['evolution'])

# Items, all 81 rows: gifts 1-67 (the drinks 9-14 among them), the unpriced copies of gifts
# 501-511 and the tickets and consumable 1001-1003, with every column the rules state; the six
# telling rows whole. Names, descriptions and the other values are ours, except the names of the
# random-gift prizes 15-24.
GIFT_USE = set(range(1, 9)) | {20, 21} | set(range(25, 30)) | {31} | set(range(38, 52)) | \
    set(range(54, 57)) | set(range(59, 68))
GOLD_GIFTS = {1: 10000, 6: 18000, 8: 23000}
NEVER_SOLD = {30, 52, 53, 57, 58}   # priced in diamonds, offered nowhere: the VIP daily gifts
PRIZE_NAMES = ["魅力香水", "魅力唇彩", "魅力发饰", "魅力耳环", "魅力水晶", "爱心饼干", "冰淇淋", "草莓蛋糕", "毛绒娃娃",
               "情趣内衣"]
DRINKS = {9: ('啤酒', 14000, 0, 10, 1), 10: ('果酒', 0, 98, 10, 2), 11: ('红酒', 0, 188, 30, 3),
          12: ('香槟', 0, 450, 60, 4), 13: ('威士忌', 0, 888, 120, 5), 14: ('皇家礼炮', 0, 1688, 240, 6)}
PRESTIGE = {42: (200, 200, 3, 2, 300), 43: (1888, 2000, 7, 3, 2840), 44: (3666, 3700, 12, 4, 5500),
            45: (5690, 5800, 15, 4, 8540), 46: (6666, 7200, 20, 5, 10000), 47: (9999, 12000, 30, 5, 15000),
            48: (19999, 22000, 39, 5, 30000), 49: (29999, 33000, 48, 5, 45000), 50: (39999, 44000, 57, 5, 60000),
            51: (49999, 55000, 66, 5, 75000)}
GIFT_NAMES = {1: '蓝色妖姬', 2: '棒棒糖', 3: '巧克力', 4: '香水', 5: '口红', 6: '玩偶熊', 7: '钻戒', 8: '跑车',
              41: '魔图水晶'}


def item_row(id, name, **fields):
    entry = dict(id=id, name=name, description='%s，送给喜欢的人。' % name, type=2, stack=9999,
                 icon='%03d' % id, gold=0, diamonds=0, active=0, dear=0, charm_exp=0, use=0, quality=1,
                 passive_sp=0, rmb_add=0, exploreType=0, tired_exp=0, multi_shop_exp=0, sendExpAdd=1,
                 receiveExpAdd=1, paint_num=0, vipLv=0, group=id)
    entry.update(fields)
    rows('item', entry)

for id in range(1, 68):
    if id in DRINKS:
        name, gold, diamonds, active, quality = DRINKS[id]
        item_row(id, name, type=3, stack=0, gold=gold, diamonds=diamonds, active=active, use=2, quality=quality)
        continue
    if id in PRESTIGE:
        diamonds, dear, vip_lv, quality, shop_exp = PRESTIGE[id]
        item_row(id, '名望礼物%d' % (id - 41), diamonds=diamonds, dear=dear, use=1, quality=quality,
                 rmb_add=diamonds // 2, multi_shop_exp=shop_exp, vipLv=vip_lv)
        continue
    name = PRIZE_NAMES[id - 15] if 15 <= id <= 24 else GIFT_NAMES.get(id, '礼物%d' % id)
    quality = 1 + id % 5
    priced = id in GIFT_USE or id in NEVER_SOLD
    gold = GOLD_GIFTS.get(id, 0) if priced else 0
    diamonds = 0 if gold or not priced else 10 * (1 + id % 7) * (1 + id // 10)
    fields = dict(gold=gold, diamonds=diamonds, dear=2 if gold else diamonds + diamonds // 10 if diamonds else 5,
                  use=1 if id in GIFT_USE else 0, quality=quality, rmb_add=diamonds // 2,
                  multi_shop_exp=1 if gold else diamonds * 3 // 2, exploreType=1 if id in (22, 23, 24) else 0,
                  tired_exp={8: 5, 20: 10, 21: 50}.get(id, 0),
                  group=id if id <= 59 else 20 if id == 60 else id - 1)
    if id == 1:
        fields.update(dear=2, multi_shop_exp=1, quality=1)
    if id == 41:
        fields.update(icon='188', diamonds=5000, dear=5660, quality=3, rmb_add=2500, multi_shop_exp=7500,
                      sendExpAdd=5000, receiveExpAdd=4000, paint_num=1)
    item_row(id, name, **fields)
COPIES = {501: 1, 502: 2, 503: 3, 504: 4, 505: 5, 506: 6, 507: 7, 508: 8, 509: 20, 510: 22, 511: 24}
ITEM = {r['id']: r for r in TABLES['item']}
for id, gift in COPIES.items():
    item_row(id, ITEM[gift]['name'], icon=ITEM[gift]['icon'], dear=5, multi_shop_exp=1,
             quality=ITEM[gift]['quality'] if id != 501 else 1, group=ITEM[gift]['group'])
item_row(1001, '物资石', description='魔晶石乐园入场卷', type=4, stack=10, icon='1001', use=3, group=0)
item_row(1002, '财富石', description='财富秘境入场卷', type=4, stack=10, icon='1002', use=3, group=0)
item_row(1003, '冥想水晶', description='你可以用它来重置主播技能，其他什么也干不了', type=4, icon='024', use=3,
         sendExpAdd=0, receiveExpAdd=0, group=0)
ITEM = {r['id']: r for r in TABLES['item']}
assert len(ITEM) == 81 and ITEM[9]['name'] == '啤酒' and ITEM[1]['gold'] == 10000 and ITEM[41]['paint_num'] == 1
assert sum(1 for r in ITEM.values() if r['use'] == 1 and r['vipLv'] == 0) == 32
assert sum(1 for r in ITEM.values() if r['use'] == 0) == 30
for r in ITEM.values():
    if r['use'] in (1, 2):
        assert (r['gold'] > 0) != (r['diamonds'] > 0), r['id']

# Equipment, all 60 rows by the rules: the percent line (five kinds in four tiers, the necklaces
# 4, 9, 14 and 19 bringing the passives 1040-1043), the flat line (three kinds in four tiers) and
# the materials 501-528. Names, texts, icons and the flat line's counts are ours.
PERCENT_KINDS = [('AtkUp', '攻击'), ('DefUp', '防御'), ('HpUp', '生命'), ('', '项链'), ('CritUp', '暴击')]
TIER_NAMES = ['青铜', '白银', '黄金', '传说']
CRIT = [5, 8, 12, 15]
for t in range(1, 5):
    for j, (prop, word) in enumerate(PERCENT_KINDS):
        id = 5 * (t - 1) + j + 1
        own = [509, 514, 519, 524][t - 1] + j
        compose = ['501,10;505,6;', '502,15;506,9;', '503,25;507,12;', '504,35;508,15;'][t - 1] + \
            '%d,%d' % (own, [3, 6, 10, 15][t - 1]) + (';%d,1' % (id - 5) if t >= 3 else '')
        num = 0 if prop == '' else CRIT[t - 1] if prop == 'CritUp' else 10 * t
        desc = '携带被动技能' if prop == '' else '%s提升%d%%' % (word, num)
        rows('equip', dict(id=id, group=1, name='%s%s' % (TIER_NAMES[t - 1], word if prop else '项链'), desc=desc,
                           lv=t, propName=prop, propNum=num, compose=compose, icon='%03d' % id,
                           passive=1040 + t - 1 if prop == '' else 0, gold=[3000, 8000, 15000, 25000][t - 1],
                           limit=[0, 0, 8, 16][t - 1], composeGold=[10000, 20000, 30000, 50000][t - 1],
                           getten=str(own), stack=0))
FLAT = [('AtkAdd', '攻击', [200, 300, 450, 600]), ('DefAdd', '防御', [100, 150, 225, 300]),
        ('HpAdd', '生命', [530, 830, 1200, 1600])]
FLAT_RECIPES = ['501,%d;505,%d', '502,%d;506,%d;501,5', '503,%d;507,%d;502,6', '504,%d;508,%d;503,8']
for t in range(1, 5):
    for j, (prop, word, nums) in enumerate(FLAT):
        id = 21 + 3 * (t - 1) + j
        rows('equip', dict(id=id, group=1, name='%s%s符' % (TIER_NAMES[t - 1], word),
                           desc='%s增加%d点' % (word, nums[t - 1]), lv=t, propName=prop, propNum=nums[t - 1],
                           compose=FLAT_RECIPES[t - 1] % (8 + 4 * (t - 1) + j, 4 + 2 * (t - 1) + j),
                           icon='%03d' % id, gold=[2000, 5000, 10000, 18000][t - 1],
                           composeGold=[8000, 16000, 24000, 40000][t - 1], getten=str(504 + t), stack=0))
for id in range(501, 529):
    if id <= 508:
        tier = (id - 501) % 4 + 1
        name = ('%s碎片' if id <= 504 else '%s精华') % TIER_NAMES[tier - 1]
    else:
        tier = (id - 509) // 5 + 1
        name = '%s%s石' % (TIER_NAMES[tier - 1], PERCENT_KINDS[(id - 509) % 5][1])
    rows('equip', dict(id=id, group=0, name=name, desc='', lv=0, icon='%03d' % (id - 400),
                       gold=[200, 300, 500, 1000][tier - 1], getten='0', stack=99))
EQUIP = {r['id']: r for r in TABLES['equip']}
assert len(EQUIP) == 60 and EQUIP[11]['compose'] == '503,25;507,12;519,10;6,1'
assert [EQUIP[i]['passive'] for i in (4, 9, 14, 19)] == [1040, 1041, 1042, 1043]

# Magic stones, all 327 rows: the lines 1-45 (no line 12) by their rule columns and compose ladder,
# and the materials 5001-5071 in their tiers. The seven telling rows are whole; names, texts and
# the plain materials of the ingredient lists are ours.
def stone_lines():
    """(line, levels, first id) of every stone line."""
    out, next_id = [], 1
    for line in [l for l in range(1, 46) if l != 12]:
        levels = 8 if line <= 21 else 4 if line <= 41 or line == 43 else 10 if line == 42 else 1
        out.append((line, levels, next_id))
        next_id += levels
    assert next_id == 257
    return out

ELEMENT_WORDS = {1: '水', 2: '火', 3: '木', 4: '雷'}
COST_MP = {  # family: (cost by tier, mp of the first level of each tier, mp drop by tier)
    'a': ([15, 25, 35, 45], [25, 35, 45, 55], [3] * 4), 11: ([15, 20, 25, 30], [25, 35, 45, 55], [3] * 4),
    13: ([10, 16, 22, 30], [35, 45, 55, 65], [2] * 4), 14: ([20, 23, 26, 30], [30, 45, 60, 75], [2] * 4),
    15: ([20, 30, 40, 50], [25, 35, 45, 55], [2] * 4), 'b': ([10, 20, 30, 40], [20, 25, 30, 35], [3, 2, 2, 2]),
    20: ([20, 30, 40, 50], [25, 30, 35, 40], [2] * 4), 21: ([15, 30, 45, 60], [50, 70, 90, 110], [5, 5, 5, 10]),
    42: ([20, 30, 40, 50, 60], [30, 45, 60, 75, 90], [2] * 5)}
KEY = {1: 5040, 2: 5041, 3: 5042, 4: 5043, 5: 5044, 6: 5045, 7: 5046, 8: 5048, 9: 5047, 10: 5049, 11: 5050,
       13: 5051, 14: 5052, 15: 5052, 16: 5053, 17: 5054, 18: 5055, 19: 5056, 20: 5057, 21: 5058, 42: 5069,
       43: 5070}
for line in range(22, 42):
    KEY[line] = 5059 + (line - 22) // 4 if line <= 37 else 5063
NO_GETTEN = {5, 21, 42, 43, 44, 45}
LIMIT = {**{l: '0;1' for l in range(1, 5)}, 5: '33;0', **{l: '0;2' for l in range(6, 11)}, 11: '0;3', 13: '81;0',
         14: '0;3', 15: '0;3', **{l: '0;5' for l in range(16, 20)}, 20: '0', 21: '157;0',
         **{l: '0;7' for l in range(22, 38)}, **{l: '0;8' for l in range(38, 42)}, 42: '117;0', 43: '50;0',
         44: '0', 45: '0'}
TILE_FROM = {22: '木', 23: '火', 24: '雷', 25: '心', 26: '水', 27: '木', 28: '雷', 29: '心', 30: '水', 31: '火',
             32: '雷', 33: '心', 34: '水', 35: '火', 36: '木', 37: '心', 38: '水', 39: '火', 40: '木', 41: '雷'}


def stone_factions(line):
    if 1 <= line <= 4 or 6 <= line <= 9:
        return (line - 1) % 5 + 1 if line <= 4 else line - 5
    return {16: 3, 17: 1, 18: 2, 19: 4}.get(line, 0)


def stone_texts(line, tier):
    """The line's name, the tier's `desc` and the line's `desc1`."""
    e = ELEMENT_WORDS.get(stone_factions(line), '')
    t = tier - 1
    if line == 1:  # the rules name line 1 in full
        return '玄冥精魄', '全体%s属性幻神攻击力增加%d%%，持续2回合' % (e, [30, 40, 50, 60][t]), '增加队伍中全体%s属性幻神攻击力' % e
    if line <= 4:
        return '%s灵精魄' % e, '全体%s属性幻神攻击力增加%d%%，持续2回合' % (e, [30, 40, 50, 60][t]), '增加队伍中全体%s属性幻神攻击力' % e
    if line == 5:
        return '战魂精魄', '全体幻神攻击力增加%d%%，持续2回合' % [20, 27, 34, 41][t], '增加队伍中全体幻神攻击力'
    if line <= 9:
        return '%s盾精魄' % e, '全体%s属性幻神防御力增加%d%%，持续2回合' % (e, [20, 30, 40, 50][t]), '增加队伍中全体%s属性幻神防御力' % e
    if line == 10:
        return '守护精魄', '全体幻神防御力增加%d%%，持续2回合' % [17, 24, 31, 38][t], '增加队伍中全体幻神防御力'
    if line == 11:
        return '治愈精魄', '治疗效果增加%d%%，持续2回合' % [30, 45, 60, 80][t], '增加治疗效果'
    if line == 13:
        return '净化精魄', ('抵抗异常状态%d%%，持续3回合' % [30, 50, 70][t]) if t < 3 else '免疫异常状态，持续3回合', '抵抗异常状态'
    if line == 14:
        return '铁壁精魄', '普通攻击伤害减少%d%%，持续1回合' % [40, 60, 80, 100][t], '减少受到的普通攻击伤害'
    if line == 15:
        return '坚韧精魄', '普通攻击伤害减少%d%%，持续3回合' % [15, 20, 25, 30][t], '持续减少受到的普通攻击伤害'
    if line <= 19:
        return '%s源精魄' % e, '%s属性元素出现几率增加20%%，持续%d回合' % (e, tier + 1), '增加%s属性元素出现几率' % e
    if line == 20:
        return '生命之泉', '全体幻神回复%d%%最大生命' % [20, 30, 40, 50][t], '回复全体幻神生命'
    if line == 21:
        return '复苏精魄', ('%d%%几率复活一个阵亡幻神' % [30, 50, 70][t]) if t < 3 else '必定复活一个阵亡幻神', '复活阵亡的幻神'
    if line <= 41:
        into = '心' if line >= 38 else {0: '水', 1: '火', 2: '木', 3: '雷'}[(line - 22) // 4]
        name = '冰晶之心·%s逆转' % TILE_FROM[line] if line == 22 else '%s转%s之心' % (TILE_FROM[line], into)
        return name, '将%s元素转换为%s元素' % (TILE_FROM[line], into), '转换棋盘上的元素'
    if line == 42:
        return '攻击延迟', '敌人在接下来%d回合内无法攻击' % tier, '延迟敌人的攻击'
    if line == 43:
        return '连锁之力', '发动持续9秒的超级连线', '发动超级连线'
    return '天使之力' if line == 44 else '天使之怒', '对敌人造成%d点固定伤害' % (99999 if line == 44 else 1800), '造成固定伤害'


def stone_skill(line, tier):
    if line <= 5:
        return 10001 + 4 * (line - 1) + tier - 1
    if line <= 10:
        return 10041 + 4 * (line - 6) + tier - 1
    if line == 11:
        return 10080 + tier
    if line <= 21:
        return 10089 + 4 * (line - 13) + tier - 1
    if line <= 41:
        return 10125 + line - 22
    return {42: 10174 + tier, 43: 10180, 44: 10181, 45: 10182}[line]


def stone_icon(line, tier):
    if line <= 5:
        return ['155', '160', '165', '170'][tier - 1]
    if line <= 10:
        return ['156', '161', '166', '171'][tier - 1]
    if line in (11, 20):
        return ['157', '162', '167', '172'][tier - 1]
    if line <= 21 or line == 42:
        return ['158', '163', '168', '173', '178'][tier - 1]
    if line <= 41:
        return {0: '164', 1: '179', 2: '159', 3: '169', 4: '179'}[(line - 22) // 4]
    return '158'


def plain_materials(line, lv, levels):
    """Two or three plain materials, mostly of the tier matching the stone's."""
    if levels == 4:
        base = [5001]
    else:
        tier = min((lv + 1) // 2, 4)
        base = [5001 + 10 * (tier - 1)]
        if lv % 2 == 0 and tier > 1:
            base.append(5001 + 10 * (tier - 2))   # the second level of a tier mixes in the tier below
    width = 9 if base[0] == 5031 else 10
    count = 2 + (line + lv) % 2
    picks = []
    for j in range(count):
        start = base[j % len(base)]
        size = 9 if start == 5031 else 10
        material = start + (line * 3 + lv + 4 * j) % size
        while material in [m for m, _ in picks]:
            material = start + (material - start + 1) % size
        picks.append((material, 1 + (line + lv + j) % 5))
    return picks

STONE_OVERRIDES = {
    1: "5009,2;5001,3;5008,3;5040,1", 2: "1,1;5009,2;5001,3;5002,3;5040,1",
    161: "5004,5;5007,5;5059,1", 241: "5009,2;5007,5;5008,1;5069,1"}
for line, levels, first in stone_lines():
    family = 'a' if line <= 10 else 'b' if 16 <= line <= 19 else line
    for lv in range(1, levels + 1):
        id = first + lv - 1
        tier = (lv + 1) // 2 if levels in (8, 10) else 1
        name, desc, desc1 = stone_texts(line, tier)
        if levels in (8, 10):
            costs, mps, drops = COST_MP[family]
            cost, mp = costs[tier - 1], mps[tier - 1] - (drops[tier - 1] if lv % 2 == 0 else 0)
            gold = [1000, 1500, 2000, 3000, 5000, 7000, 10000, 15000][lv - 1] if levels == 8 else 1000 * lv
            key_count = [1, 1, 2, 3, 5, 5, 7, 7][lv - 1] if levels == 8 else lv
        elif levels == 4:
            cost, mp = (40, [35, 33, 31, 29][lv - 1]) if line <= 41 else (60, [90, 88, 86, 84][lv - 1])
            gold = [1000, 2000, 3000, 5000][lv - 1] if line <= 41 else 5000 + 3000 * (lv - 1)
            key_count = lv if line <= 41 else [5, 6, 6, 6][lv - 1]
        else:
            cost, mp, gold, key_count = (60 if line == 44 else 5), 50, 100, 0
        if levels == 1:
            compose = ''
        elif id in STONE_OVERRIDES:
            compose = STONE_OVERRIDES[id]
        else:
            entries = ([] if lv == 1 else ['%d,1' % (id - 1)]) + \
                ['%d,%d' % m for m in plain_materials(line, lv, levels)] + ['%d,%d' % (KEY[line], key_count)]
            compose = ';'.join(entries)
        rows('magicStone', dict(
            id=id, group=line, name=name, desc=desc, compose=compose, isFunc=0 if line <= 21 else 1,
            skillId=stone_skill(line, tier if levels != 4 else 1), cost=cost, mp=mp, icon=stone_icon(line, tier),
            factions=stone_factions(line), lv=lv, type=line if line <= 43 else 44, effect=2 if line == 42 else 1,
            gold=gold, desc1=desc1,
            getten=('0' if line in NO_GETTEN else str(KEY[line])) if lv == 1 else '0',
            limit=LIMIT[line] if lv == 1 else '0', stack=0))
MATERIAL_WORDS = ['壮叶', '晶砂', '灵石', '魔骨']
for id in range(5001, 5072):
    tier = 5001 if id <= 5010 else 5002 if id <= 5020 else 5003 if id <= 5030 else 5004 if id <= 5039 else 5005
    name = {5001: '绿壮叶', 5040: '水系强化骨'}.get(id)
    if not name:
        name = ('%s%s%d' % (['青', '蓝', '紫', '金'][tier - 5001], MATERIAL_WORDS[(id - 5001) % 4], id - 5000)
                if tier < 5005 else '秘材%d' % (id - 5039))
    icon = {5001: '051', 5040: '124'}.get(id, '100' if 5064 <= id <= 5068 else '%03d' % (id - 4950))
    rows('magicStone', dict(id=id, group=tier, name=name, desc='', compose='', isFunc=0, skillId=0, cost=-1,
                            mp=0, icon=icon, factions=0, lv=0, type=0, effect=1,
                            gold={5001: 100, 5002: 200, 5003: 300, 5004: 400, 5005: 300}[tier], desc1='',
                            getten='0', limit='0', stack=99))
STONES = {r['id']: r for r in TABLES['magicStone']}
assert len(STONES) == 327
assert STONES[1]['desc'] == '全体水属性幻神攻击力增加30%，持续2回合' and STONES[2]['mp'] == 22
assert STONES[161]['skillId'] == 10125 and STONES[241]['skillId'] == 10175 and STONES[255]['skillId'] == 10181
assert STONES[161]['name'] == '冰晶之心·木逆转' and STONES[161]['cost'] == 40
for r in STONES.values():
    for entry in filter(None, r['compose'].split(';')):
        assert int(entry.split(',')[0]) in STONES, (r['id'], entry)
# The stone skills the lines name; lines 43-45 cast a chain and fixed damage.
for r in sorted(STONES.values(), key=lambda r: r['skillId']):
    sid = r['skillId']
    if sid == 0 or any(s['id'] == sid for s in TABLES['skill']):
        continue
    prop = 'superChain' if sid == 10180 else 'angleShow' if sid in (10181, 10182) else \
        'restoreR' if r['group'] == 20 else ''
    skill(sid, r['name'], 1000 + r['group'], 1 + (sid - 10001) % 5, 3 if prop == 'restoreR' else 2, prop,
          '20' if prop == 'restoreR' else '', need=100, limit=10, upgrade=0, anim='2035')
    TABLES['skill'][-1]['reduceSp'] = 5

# Badges: all 269 ids by their classes. Team badges 1-153 stand in 49 awakening lines of 2, 3 or
# 5 rows (145-150 stand alone), each line one element, the stars rising by one per awakening and
# the line's first row priced in crystals (18, 21 and 126 priced but hidden); 3001-3009 are the
# tutorial and further team badges, 3010 a strengthening material. Materials: the monster souls
# 501-524, the elemental beasts (grades 1-4 on the material growth lines, grade 5 on line 1), the
# awakening series, the gold spirits and the stat and skill souls 1060-1064. Caps, `expchange` and
# crystal prices follow the stars; names, texts and values are ours. The rows the battles use
# (1, 2, 3, 7, 12, 26, 109 and the tutorial badge 3001) keep their battle fields.
CAP = {1: 30, 2: 30, 3: 50, 4: 70, 5: 90, 6: 110, 7: 130}
SCALE = {1: 10, 2: 10, 3: 11, 4: 12, 5: 14, 6: 16, 7: 20, 8: 20}
FRAGMENT = {1: 20, 2: 20, 3: 30, 4: 40, 5: 50, 6: 50, 7: 50}
SKILLS = {1: (1, 0), 2: (501, 506), 3: (511, 513), 4: (507, 510)}   # by element: first, second stage
KEPT = {  # id: the battle fields of the rows the battles use
    1: dict(name='火灵', skill=505, skill2=506, passive='5001', animId=1),
    2: dict(name='火灵·进化', skill=505, skill2=506, passive='5002', animId=1),
    3: dict(name='火灵·究极', skill=505, skill2=506, passive='5002', animId=1),
    7: dict(name='女娃', skill=511, skill2=513, passive='5003', animId=2),
    12: dict(name='雷鸣', skill=507, skill2=510, passive='5005', animId=4),
    26: dict(name='水妖', skill=1, skill2=0, passive='', animId=5),
    109: dict(name='木精', skill=512, skill2=513, passive='5004', animId=3),
    3001: dict(name='初始幻神', skill=9022, skill2=0, passive='', animId=997),
}
for kept in KEPT.values():
    kept.update(satk=300, sdef=150, shp=1200)


def badge_row(id, name, quality, factions, badge_type, grow, next_badge=0, fragment=0, group=0, hide=0,
              anim=-1, skill=1, skill2=0, passive='', chapter='', exp=0, gold=0, **more):
    team = badge_type == 1
    row = dict(id=id, name=name, describe='%s的传说' % name, quality=quality,
               firstGift=[0, 0, 100, 100, 500, 500, 1000, 1000][quality - 1] if team else 0,
               expchange=SCALE[quality] if team else 10, fragment=fragment,
               img='%03d' % id if id < 1000 else str(id), type=1 if team else 2, badgeType=badge_type,
               factions=factions, skill=skill, satk=150 + 50 * quality if team else 10 * quality,
               sdef=70 + 25 * quality if team else 5 * quality, shp=600 + 200 * quality if team else 50 * quality,
               nextBadge=next_badge, growID='%d,%d' % grow, exp=exp or 100 * quality, gold=gold or 500 * quality,
               animId=anim, hurtAnimId=2028 if team else 0, skillHurtAnimId=2012 if team else 0,
               hurtAnimId2=-1 if team else 0, skillHurtAnimId2=-1 if team else 0,
               dialogue01='%s来到了你的身边！' % name if team else '', dialogue03='%s觉醒了！' % name if team else '',
               skillUpgradeGroup=(1 if skill in range(501, 507) or skill == 1 else 2 if skill in range(507, 511)
                                  else 3) if team else 0,
               exploreType=id % 2 if team else 0,
               atkAddLimit=60 * quality if team else 0, defAddLimit=85 * quality if team else 0,
               hpAddLimit=220 * quality if team else 0, skill2=skill2, groupId=group, passive=passive,
               hide=hide, imgOffsetX=(id * 37) % 243 if team else 0, chapter=chapter)
    row.update(more)
    rows('badge', row)


# The lines of 1-153: (first id, length), laid so that the crystal badges 1, 7, 12, 26 and 109
# and the hidden 18, 21 and 126 begin lines.
LINES = [(1, 3), (4, 3), (7, 5), (12, 3), (15, 3), (18, 3), (21, 5)]
start = 26
for length in [3] * 25 + [2] * 4:
    LINES.append((start, length))
    start += length
assert start == 109
for length in [5, 3, 3, 2, 2, 2, 5, 3, 3, 3, 3, 2, 3]:
    LINES.append((start, length))
    start += length
    if start == 145:
        start = 151
assert start == 154 and len(LINES) == 49 and sum(n for _, n in LINES) == 147
LINE_ELEMENT = {1: 2, 7: 3, 12: 4, 26: 1, 109: 3}
LINE_FIRST_QUALITY = {1: 3, 7: 3, 12: 3, 26: 3, 109: 3}
newbie_left = 11   # grade-2 badges on the newbie lines
for number, (first, length) in enumerate(LINES, 1):
    factions = LINE_ELEMENT.get(first, number % 4 + 1)
    top = 7 if length == 5 else 5 if length == 3 else 6
    base_quality = LINE_FIRST_QUALITY.get(first, 3 if length == 5 else (number % top) + 1)
    kind = number % 3
    ids = list(range(first, first + length))
    for step, id in enumerate(ids):
        quality = base_quality + step
        assert quality <= 7, (first, quality)
        line = FACTION_BASE[factions] + 10 * kind + quality
        if quality == 2 and newbie_left and id not in KEPT:
            line = 2000 + factions
            newbie_left -= 1
        first_skill, second_skill = SKILLS[factions]
        fields = dict(skill=first_skill, skill2=second_skill if quality >= 5 else 0,
                      passive=str(5001 + id % 10) if quality >= 4 else '', anim=1 + id % 5)
        fields.update(KEPT.get(id, {}))
        fields['anim'] = fields.pop('animId', fields['anim'])
        name = fields.pop('name', '%s灵%d' % (ELEMENTS[factions], number) + ('·觉醒%d' % step if step else ''))
        badge_row(id, name, quality, factions, 1, (CAP[quality], line),
                  next_badge=ids[step + 1] if step + 1 < length else 0,
                  fragment=FRAGMENT[base_quality] if step == 0 else 0, group=number,
                  hide=1 if id in (18, 21, 126) else 0, **fields)
assert newbie_left == 0
# Two rows the badge rules give as data: team badge 1 is a grade-2 badge with the caps 320 attack,
# 168 defence and 680 HP, and the guided awakening turns template 3 (the end of its own line) into
# 39, so that the awakening guide's badge can be awakened.
for r in TABLES['badge']:
    if r['id'] == 1:
        r.update(quality=2, atkAddLimit=320, defAddLimit=168, hpAddLimit=680)
    elif r['id'] == 3:
        r.update(nextBadge=39)
for id in range(145, 151):
    factions = id % 4 + 1
    quality = 4 + id % 3
    badge_row(id, '%s之影%d' % (ELEMENTS[factions], id - 144), quality, factions, 1,
              (CAP[quality], FACTION_BASE[factions] + quality), skill=SKILLS[factions][0],
              skill2=SKILLS[factions][1] if quality >= 5 else 0, anim=1 + id % 5,
              skillHurtAnimId2=-3007 if id == 150 else -1)
# Tutorial badges: 3002 (8 stars) awakens to the 6-star 3003; 3004 is the other 8-star row.
TUTORIAL = {3001: (3, 1, 0), 3002: (8, 2, 3003), 3003: (6, 2, 0), 3004: (8, 3, 0), 3005: (4, 1, 0),
            3006: (4, 2, 0), 3007: (5, 3, 0), 3008: (5, 4, 0), 3009: (6, 4, 0)}
for id, (quality, factions, next_badge) in TUTORIAL.items():
    cap = {3002: 75, 3004: 60}.get(id, CAP.get(quality))
    fields = dict(skill=SKILLS[factions][0], skill2=SKILLS[factions][1] if quality >= 5 else 0, anim=1 + id % 5)
    fields.update(KEPT.get(id, {}))
    fields['anim'] = fields.pop('animId', fields['anim'])
    name = fields.pop('name', '教学幻神%d' % (id - 3000))
    badge_row(id, name, quality, factions, 1, (cap, FACTION_BASE[factions] + quality), next_badge=next_badge,
              skillHurtAnimId2=-3007 if id == 3009 else -1, **fields)
badge_row(3010, '教学素材', 1, 1, 2, (1, 1), exp=100)
# Materials.
for id in range(501, 525):
    quality = (id - 501) // 6 + 1
    factions = (id - 501) % 4 + 1
    badge_row(id, '%s之魂%d' % (ELEMENTS[factions], id - 500), quality, factions, 2, (1, 1),
              exp=200 * quality, gold=300 * quality, chapter='1' if id % 2 else '')
BEAST_NAMES = ['初级', '中级', '上级', '特级', '王级']
for factions, first in BEAST_FIRST.items():
    for g in range(1, 6):
        id = first + g - 1
        line = 3000 + 4 * (factions - 1) + g if g <= 4 else 1
        badge_row(id, '%s%s元兽' % (BEAST_NAMES[g - 1], ELEMENTS[factions]), g, factions, 2, (1, line),
                  next_badge=id + 1 if g < 5 else 0, exp=500 * 2 ** (g - 1), gold=1000 * g, chapter='1015')
for factions, (a0, c0) in SERIES.items():
    for n in range(5):
        for series, first in (('觉醒之石', a0), ('觉醒之晶', c0)):
            badge_row(first + n, '%s%s%d' % (ELEMENTS[factions], series, n + 1), 3 + n, factions, 3, (1, 1),
                      exp=100, gold=2000 * (n + 1), chapter='1007')
SPIRITS = list(range(1006, 1009)) + list(range(1014, 1017)) + list(range(1022, 1025)) + \
    list(range(1055, 1060)) + list(range(1070, 1073))
for k, id in enumerate(SPIRITS):
    badge_row(id, '金币精灵%d' % (k + 1), 2 + k % 4, k % 4 + 1, 2, (1, 1), exp=50, gold=10000 * (1 + k % 4))
for id, name, add in [(1060, '生命之魂', dict(hpAdd=40)), (1061, '力量之魂', dict(atkAdd=20)),
                      (1062, '守护之魂', dict(defAdd=12)), (1063, '技能之魂', dict(skillPercent=-1)),
                      (1064, '技能之晶', dict(skillPercent=100))]:
    badge_row(id, name, 3, 1 + id % 4, 2, (1, 1), exp=100, gold=3000, **add)
BADGES = {r['id']: r for r in TABLES['badge']}
assert len(BADGES) == 269
assert [sum(1 for r in BADGES.values() if r['badgeType'] == t) for t in (1, 2, 3)] == [162, 67, 40]
assert sum(1 for r in BADGES.values() if r['growID'].endswith(',1') and r['growID'].startswith('1,')) == 91
assert sum(1 for r in BADGES.values() if r['growID'].split(',')[1] in ('2001', '2002', '2003', '2004')) == 11
for id in BADGES:
    if BADGES[id]['nextBadge']:
        assert BADGES[id]['nextBadge'] in BADGES, id
    assert int(BADGES[id]['growID'].split(',')[1]) in GROWN, id

# Roles, the 39 rows the rules give: the ten personality templates (the female forms 1-5 and the
# male forms 6-10, each pair sharing values and buffs), the named characters 11-31 and the monster
# envoys 1001-1008. The personalities of 12-31 are ours; 11 is extrovert.
PERSONALITY = {1: (425, 129, 589, 3001, 3006), 2: (316, 219, 665, 3002, 3007), 3: (294, 129, 780, 3003, 3008),
               4: (364, 164, 639, 3005, 3010), 5: (422, 100, 563, 3004, 3009)}
ROLE_NAMES = ["外向女", "内向女", "理智女", "混合女", "情绪女", "外向男", "内向男 ", "理智男 ", "混合男", "情绪男",
              "女秘书", "喵小咪", "女警察", "女学生 ", "女健身教练", "女护士", "女教师", "女艺人 ", "酒吧小妹", "模特", "女仆"] + \
    ["女客服%02d" % i for i in range(1, 11)]


def role_row(id, name, gender, charm, img, atk, def_, hp, preference, single=0, double=0, **more):
    entry = dict(id=id, name=name, gender=gender, charm_lv=charm, img=img, atk=atk, hp=hp, preferenceId=preference,
                 singleBuff=single, doubleBuff=double, **more)
    entry['def'] = def_  # a keyword in Python, so set apart
    rows('role', entry)

for id in range(1, 11):
    preference = (id - 1) % 5 + 1
    atk, def_, hp, single, double = PERSONALITY[preference]
    role_row(id, ROLE_NAMES[id - 1], 0 if id <= 5 else 1, 1, '|'.join(['001a' if id <= 5 else '002a'] * 8),
             atk, def_, hp, preference, single, double)
for id in range(11, 32):
    charm = 1 if id <= 13 else 2 if id <= 16 else 3 if id <= 19 else 4 if id <= 21 else 5
    more = dict(passive='1', openLv='1', Remarks='喜欢晒太阳的小猫咪。') if id == 12 else {}
    role_row(id, ROLE_NAMES[id - 1], 0, charm, '|'.join(['003a'] * 8) if id == 12 else '', 300, 300,
             3000 if id == 11 else 300, 1 if id == 11 else (id % 5) + 1, **more)
for id in range(1001, 1009):
    role_row(id, '%s级怪物使者均衡' % GRADES[id - 1001], 1, id - 1000, '', 150, 150, 150, 4)
assert len(TABLES['role']) == 39

# Monsters.
def monster(id, name, factions, grow=1, skill_list='', passive='', boss=0, drops=None, hp=500, remarks='',
            anim='2028', skill_anim='2028', attack_round=2):
    drops = drops or {}
    rows('battleMonster', dict(id=id, remarks=remarks or name, name=name, scale='0.43', quality=2 + boss * 3,
                               satk=200 + 20 * boss, sdef=50, shp=hp, atk=5, hp=20, factions=factions,
                               growId=grow, skill=skill_list.split(',')[0] if skill_list else '', passive=passive,
                               gold=100, godPower=50, type=1 + boss, animType=1, hrtanimid=anim,
                               skillhurtanimid=skill_anim, img='%03d' % (31 + id % 170), dropBadge=drops.get('badge', ''),
                               shdow_x=-10, shdow_y=0, attack_round=attack_round, skill_percnet=0,
                               dropItem=drops.get('item', ''), boss=boss, dropFragment=drops.get('fragment', ''),
                               skill_list=skill_list, mpDrop='3;30', dropEquip=drops.get('equip', '')))
    TABLES['battleMonster'][-1]['def'] = 3  # a keyword in Python, so set apart

for id, factions in ((1, 1), (2, 2), (3, 3), (4, 1), (5, 2), (6, 3)):
    monster(id, '小怪%d' % id, factions, grow=(id % 8) + 1,
            drops={'equip': '50%d,1,25' % id, 'item': '50%d,10' % id})
monster(21, '精英兵', 2, grow=3, passive='1;4', drops={'badge': '1001,5', 'fragment': '1,2,15'})
monster(24, '火焰魔王', 2, grow=4, boss=1, hp=3000, skill_list='7001,9999,1,1,30;7002,2,2,2,50',
        passive='1001;3001', drops={'badge': '1002,10', 'equip': '501,1,25'})
monster(25, '冰霜巨人', 1, grow=5, boss=1, hp=3500, skill_list='9022,3,1,1,40', passive='1003',
        drops={'fragment': '2,3,20'})
monster(26, '森林守卫', 3, grow=6, boss=1, hp=3200, skill_list='7003,1,3,1,100', anim='2008',
        drops={'fragment': '109,2,20', 'equip': '502,1,15'})
monster(504, '铁甲兵', 1, grow=17, hp=60, drops={'badge': '1003,1'})
# The armoured monster: high defence, a few hit points, no per-step bonus.
TABLES['battleMonster'][-1].update({'sdef': 40000, 'atk': 0, 'def': 0, 'hp': 0})
monster(555, '金币怪', 2, grow=2, drops={'item': '22,20'})
monster(2001, '教学怪甲', 1, grow=1, hp=300)
monster(2002, '教学怪乙', 2, grow=1, hp=300)
monster(2005, '测试怪', 4, grow=1)
# The first point's fixed waves: four guards in wave 1, then the boss 2006, whose defence makes
# plain attacks useless (the first battle's hint teaches the skill that ignores it).
for id in range(2006, 2011):
    monster(id, '守关者%d' % (id - 2005), (id % 4) + 1, grow=2, boss=1 if id == 2006 else 0,
            hp=800 if id == 2006 else 300, skill_list='7001,1,1,1,50' if id == 2006 else '',
            skill_anim='2012' if id == 2006 else '2028')
TABLES['battleMonster'][-5]['sdef'] = 99999   # 2006
# Dungeon monsters: the encounters 3001-3008, the chest guards' monsters 3501-3510 and one boss
# monster per boss, 5001-5033 (sample rows; 3001, 3002, 3501, 5001 and 5002 as the battles use them).
for id in range(3001, 3009):
    monster(id, '副本小怪%d' % (id - 3000), (id - 3001) % 4 + 1, grow=7)
for id in range(3501, 3511):
    monster(id, '宝箱君' if id == 3501 else '宝箱守卫%d' % (id - 3500), (id - 3501) % 4 + 1, grow=8,
            drops={'item': '505,50'} if id == 3501 else None)
for id in range(5001, 5034):
    monster(id, '副本首领%d' % (id - 5000), (id - 5001) % 4 + 1, grow=8, boss=1, hp=265200,
            skill_list='9022,9999,1,1,20', passive='3002;3029')
    TABLES['battleMonster'][-1]['mpDrop'] = '5;40'

# Chapters and points: main-line chapters 1 and 2, key chapters 1001-1006 and timed chapters 1007 and 1015.
rows('battleChapter',
     dict(id=1, type=1, zodiac=1, name='初始之森', description='旅程从这里开始', icon='1', sceneMap='1',
          openDay='0', nature=1),
     dict(id=2, type=1, zodiac=2, name='烈焰山谷', description='炽热的山谷', icon='2', sceneMap='2',
          openDay='0', nature=2),
     dict(id=1001, type=3, zodiac=0, name='物资秘境', description='消耗物资石开启', icon='1001', sceneMap='7',
          openType=0, openDay='0', duration=1, useItem=1001, desc='大量金币'),
     # Sample key chapters that room tasks name.
     dict(id=1002, type=3, zodiac=0, name='宝石秘境', description='消耗物资石开启', icon='1002', sceneMap='7',
          openType=0, openDay='0', duration=1, useItem=1001, desc='大量魔晶石'),
     dict(id=1003, type=3, zodiac=0, name='元兽秘境', description='消耗财富石开启', icon='1003', sceneMap='7',
          openType=0, openDay='0', duration=1, useItem=1002, desc='强化素材'),
     dict(id=1004, type=3, zodiac=0, name='精灵秘境', description='消耗物资石开启', icon='1004', sceneMap='7',
          openType=0, openDay='0', duration=1, useItem=1001, desc='觉醒素材'),
     dict(id=1005, type=3, zodiac=0, name='财富秘境', description='消耗财富石开启', icon='1005', sceneMap='7',
          openType=0, openDay='0', duration=1, useItem=1002, desc='大量经验'),
     # A key chapter whose weekday is ignored: it is listed every day.
     dict(id=1006, type=3, zodiac=0, name='远古遗迹', description='消耗财富石开启', icon='1006', sceneMap='10',
          openType=3, openDay='5', duration=24, useItem=1002, limt=10, desc='稀有装备'),
     dict(id=1007, type=2, zodiac=3, name='周一试炼', description='每周一开放', icon='1007', sceneMap='10',
          openType=3, openDay='1', duration=24, limt=10, nature=3, desc='进化素材'),
     dict(id=1015, type=2, zodiac=0, name='周日狂欢', description='每周日开放', icon='1017', sceneMap='7',
          openType=3, openDay='7', duration=24, desc='强化素材'))


def point(id, name, chapter, per, monsters, bosses, process, loss, reward, judge, star_reward, drop_type=1,
          boss_drops='', end_plot=0, side=False, weights=None):
    entries = monsters.split('|')
    rows('battlePoint', dict(id=id, name=name, perPoint=per, nextPoint=0, img='', sceneMap=str(chapter % 24 or 24),
                             loss=loss, process=process, monsterList=monsters, bossList=bosses, itemLv=1,
                             eventList=1, giftList=1, startPlot=0, endPlot=end_plot, gold=1000,
                             activeExp=500 if side else 600 + 50 * id, reward=reward, groupId=chapter,
                             linkPercent='15,15,20,15,13' if id <= 5 else '15,15,15,15,13', normalBgm='02',
                             bossBgm='06', charm_exp=0, dear_exp=0 if side else 15 + id % 13,
                             perference=weights if weights is not None else ';'.join(['1000'] * len(entries)), roleDear=0 if side else 15 + id % 13,
                             dropType=drop_type, vipExpAddForCoupe=50, basePoint=10 + id % 100,
                             boosMonsterList=boss_drops, starJudge=judge, starReward=star_reward))

point(1, '初遇', 1, 0, '1,1,1,106|2,1,1,106',
      '1,4,2007,1,1,204,2008,1,1,204,2009,1,1,204,2010,1,1,204|2,1,2006,1,1,204', 2, 30,
      '1,1000;3,1001', '5,1;19,10', '1,500|5,501')
point(2, '林间小道', 1, 1, '1,2,2,150|3,2,2,150|4,2,2,150', '3,1,24,3,3,600', 3, 30,
      '1,1200;5,22', '2,5000;3,10', '1,600|3,1001', end_plot=10)
point(3, '森林深处', 1, 2, '1,3,3,180|2,3,3,180|21,4,4,300', '4,1,25,5,5,800', 4, 40,
      '2,1;1,1500;7,501,2', '15,2;11,1', '5,502|3,1002')
for i in range(4):
    point(4 + i, '山谷%d' % (i + 1), 2, 3 + i, '4,%d,%d,200|5,%d,%d,200|6,%d,%d,200' % ((6 + i,) * 6),
          '4,2,26,8,8,900,24,8,8,900', 4, 50, '1,2000;3,1003', '4,3;13,2000', '1,800|5,503')
for i in range(5):
    id = 1001 + i
    point(id, '试炼%d' % (i + 1), 1007, 0 if i == 0 else id - 1, '504,10,10,400|555,10,10,400',
          '3,1,26,12,12,1000', 3, 50 + 10 * i, '1,3000;7,503,1', '9,20;12,15', '1,1000|5,504',
          drop_type=0 if i == 0 else 1, boss_drops='26' if i >= 2 else '', side=True)
for i in range(4):
    id = 1041 + i
    point(id, '秘境%d' % (i + 1), 1001, 0 if i == 0 else id - 1, '555,15,15,800', '3,1,24,15,15,1200', 3,
          100, '1,5000;7,502,1', '2,20000;20,8', '1,2000|5,501', drop_type=0, side=True)
# Key chapters 1002-1004, three points each.
for c, chapter in enumerate((1002, 1003, 1004)):
    for i in range(3):
        id = 1045 + 4 * c + i
        point(id, '%s%d' % (['宝石', '元兽', '精灵'][c], i + 1), chapter, 0 if i == 0 else id - 1, '555,15,15,800',
              '3,1,24,15,15,1200', 3, 100, '1,5000;7,502,1', '2,20000;20,8', '1,2000|5,501', drop_type=0, side=True)
# Key chapter 1005; its first point's weights end in ";".
for i in range(5):
    id = 1057 + i
    point(id, '财富%d' % (i + 1), 1005, 0 if i == 0 else id - 1,
          '555,20,20,1000' if i == 0 else '555,20,20,1000|4,20,20,600', '3,1,25,20,20,1500', 3, 100,
          '1,5000;2,10', '1,3000;14,800', '1,2500|5,502', drop_type=0, side=True,
          weights='1000;' if i == 0 else '1000;400')
# Key chapter 1006: rule 0 on its first point only.
for i in range(3):
    id = 1062 + i
    point(id, '遗迹%d' % (i + 1), 1006, 0 if i == 0 else id - 1, '5,25,25,1200|6,25,25,1200',
          '4,2,24,25,25,2000,26,25,25,2000', 4, 150, '1,8000;7,503,1', '16,2;19,60', '1,3000|3,1003',
          drop_type=0 if i == 0 else 1, side=True)
# Timed chapter 1015: no fixed groups, every wave drawn; its later points wait for points of
# chapter 1005.
for i, per in enumerate((0, 1060, 1061)):
    id = 1065 + i
    point(id, '狂欢%d' % (i + 1), 1015, per, '1,20,20,500|2,20,20,500|3,20,20,500', '', 3, 60,
          '1,4000;5,23', '7,30;10,30', '1,1500|5,503', side=True, weights='1000;1000;500')

# Story and guides. The story scenes, guide dialogues, clip guides, guide steps, tutorial pages and
# their triggers follow the groups, numbers, codes and rows the rules give; the words are ours.
GUIDE = '小爱'
PLOT_GROUPS = [  # group, first id, Content numbers
    (98989, 1, list(range(1, 17))), (20, 21, [1, 2, 3]), (21, 26, [1, 2, 3, 4, 5]), (10, 31, [1, 2, 3]),
    (1, 36, [1, 2, 3, 4]), (3, 41, [1, 2, 3, 4]), (4, 46, list(range(1, 15)) + [16, 17, 18]),
    (5, 64, list(range(1, 15))), (5000, 80, [0, 1, 0, 2]), (10000, 86, list(range(1, 9)) + [0] * 4),
    (10001, 100, [0, 0]), (99999, 110, [0] * 5)]
PLOT_WORDS = ['你好，[player]。', '欢迎来到这座城市。', '这里的幻神都在等待主人。', '我们出发吧！',
              '小心前面的敌人。', '做得好！', '还有更多的挑战在等着我们。']
for group, first, contents in PLOT_GROUPS:
    for i, content in enumerate(contents):
        line = dict(id=first + i, groupId=group, type=1, Content=content, npcImage1='1', face1=1,
                    initiative1=1 if i % 2 == 0 else 0, npcImg2='2', face2=2, initiative2=0 if i % 2 == 0 else 1,
                    x=0, y=0, name=GUIDE if i % 2 == 0 else 'player', words=PLOT_WORDS[i % len(PLOT_WORDS)])
        if group == 10:   # after point 2: the team's first role speaks every line
            line.update(name='player3', npcImage1='3', initiative1=1, initiative2=0,
                        words=['终于打败了它们。', '前面还有更强的敌人。', '我们继续前进吧！'][i])
        rows('plot', line)
PLOT = {r['id']: r for r in TABLES['plot']}
PLOT[1].update(words='[player]，[player]！快醒醒。')                     # the name twice
PLOT[2].update(npcImg2='0')                                             # one side without a portrait
PLOT[50].update(initiative1=0, initiative2=0, name='', words='……')       # nobody talks: both dimmed
PLOT[41].update(initiative2=2)                                          # an unplayed scene's 2
PLOT[81].update(name='player2', words='我会一直陪着你。')               # the anchor speaks
assert len(PLOT) == 89 and max(PLOT) == 114

# Guide dialogue: 48 lines in 24 groups; the player's lines carry "player" with no portrait, the
# guide's portrait 1 or 2 (one line hides it), the badge character of group 10 portrait 4.
NEW_PLOT_GROUPS = [(2, [20]), (3, [30]), (10, [100]), (11, [101]), (12, [120]), (13, [131, 132]),
                   (14, [141, 142]), (17, [171]), (18, list(range(180, 187))), (19, [187]), (20, [190, 191]),
                   (21, [200, 201]), (22, [210]), (23, [220]), (24, [230]), (25, [240]), (26, [250, 251, 252]),
                   (27, [260]), (28, list(range(270, 278))), (29, list(range(280, 286))), (30, [290]),
                   (31, [300]), (32, [175]), (33, [301])]
GUIDE_LINES = ['「player」，跟我来吧。', '点击这里就可以了。', '做得真棒！', '接下来试试这个。', '明白了！']
for group, ids in NEW_PLOT_GROUPS:
    for i, id in enumerate(ids):
        mine = i % 2 == 1
        rows('newPlot', dict(id=id, groupId=group, nextId=ids[i + 1] if i + 1 < len(ids) else 0,
                             img=0 if mine else 1 + (group % 2), name='player' if mine else GUIDE,
                             prompt='好的，我知道了。' if mine else GUIDE_LINES[i % 4]))
NEW_PLOT = {r['id']: r for r in TABLES['newPlot']}
NEW_PLOT[100].update(img=4, name='木精灵', prompt='「player」，让我变得更强吧！')
NEW_PLOT[183].update(name='', img=1, prompt='房间里可以给主播送礼物。')    # the guide goes on
NEW_PLOT[185].update(name='', img=0, prompt='还可以招募她们。')            # and steps out of sight
assert len(NEW_PLOT) == 48

CLIP_ROWS = [  # id, group, next, posx, posy, width, height, adaptPos, adaptSize, chat, prompt
    (1, 1, 2, 8, 114, 626, 255, 0, 1, 1, '谢谢你的礼物！'), (2, 1, 3, 8, 114, 626, 255, 0, 1, 1, '你是新来的吗？'),
    (3, 1, 0, 8, 114, 626, 255, 0, 1, 1, '和我签约吧，我会祝福你。'), (4, 2, 5, 8, 114, 626, 255, 0, 1, 1, '我们现在联系在一起了。'),
    (5, 2, 6, 8, 114, 626, 255, 0, 1, 1, '你的等级还不够接我的任务。'), (6, 2, 0, 8, 114, 626, 255, 0, 1, 1, '先在我的房间升到10级吧。'),
    (7, 3, 8, 0, 288, 640, 86, 0, 0, 0, '这是你和她的亲密度等级。'), (8, 3, 9, 0, 228, 640, 64, 0, 0, 0, '女神降临技能与她的性格有关。'),
    (9, 3, 0, 0, 128, 640, 104, 0, 0, 0, '祈愿技能在战斗开始时生效。'), (10, 6, 11, 45, 685, 580, 70, 2, 0, 0, '亲密度越高，获得的SP点越多。'),
    (11, 6, 0, 494, 146, 125, 525, 2, 0, 0, 'SP点可以升级和解封祈愿技能。'),
    (12, 4, 13, 162, 544, 437, 84, 1, 0, 0, '宝箱的血量：每次攻击减1，暴击减2，为0时获得珍贵宝物。'),
    (13, 4, 0, 49, 151, 563, 109, 1, 0, 0, '攻击宝箱需要这些道具。'), (14, 5, 15, 0, 324, 640, 506, 0, 0, 0, '这里是你找到的所有幻神，滑动可以浏览。'),
    (15, 5, 0, 114, 275, 422, 54, 0, 0, 0, '这里显示持有的和召唤需要的晶石。')]
for id, group, nxt, x, y, w, h, ap, asz, chat, prompt in CLIP_ROWS:
    rows('clipGuide', dict(id=id, groupId=group, nextId=nxt, prompt=prompt, posx=x, posy=y, width=w, height=h,
                           adaptPos=ap, adaptSize=asz, chat=chat))

# Guide steps: the 119 rows as the rules give them. Conditions: ('lv', n) level, ('pt', n) point
# cleared, ('after', n) a finished step, ('b3', n) badge 3's level.
KIND = {'plain': 0, 'button': 1, 'dialogue': 2, 'clip': 3, 'gift': 0}
LIMIT = {'lv': 1, 'pt': 5, 'after': 6, 'b3': 8}
STEPS = [  # ids, kind, condition, hand, (plays or grants), finished with
    ([1], 'plain', ('lv', 1), 0, 0, 0), ([2], 'plain', ('pt', 3), 0, 0, 0), ([3], 'plain', ('after', 1), 1, 0, 0),
    ([4], 'plain', ('pt', 7), 0, 0, 0), ([5], 'plain', ('pt', 2), 0, 0, 0), ([6], 'plain', ('after', 612), 1, 0, 0),
    ([7], 'plain', ('lv', 1), 0, 0, 0), ([8], 'plain', ('lv', 1), 0, 0, 0), ([9], 'plain', ('after', 8), 0, 0, 0),
    ([10], 'plain', ('after', 1504), 1, 0, 0), ([11], 'button', ('lv', 15), 0, 0, 0),
    ([12], 'plain', ('lv', 1), 0, 0, 0), ([13], 'plain', ('lv', 1), 0, 0, 0), ([14], 'plain', ('lv', 1), 0, 0, 0),
    ([15], 'plain', ('after', 14), 0, 0, 0), ([16], 'plain', ('after', 2), 1, 0, 0),
    ([17], 'button', ('pt', 3), 0, 0, 0), ([18], 'clip', ('after', 814), 0, 1, 0),
    ([19], 'clip', ('after', 9), 0, 2, 0), ([20], 'clip', ('after', 608), 0, 3, 0),
    ([21], 'clip', ('after', 501), 0, 4, 0), ([22], 'clip', ('lv', 1), 0, 5, 0),
    ([23], 'clip', ('after', 20), 0, 6, 0), ([24], 'plain', ('lv', 10), 1, 0, 0),
    ([101], 'dialogue', ('after', 1), 0, 1, 0),
    ([201, 202, 203], 'plain', ('after', 211), 1, 0, 2), ([204], 'dialogue', ('after', 211), 0, 2, 2),
    ([205, 206, 207], 'plain', ('after', 211), 1, 0, 2), ([208], 'dialogue', ('after', 2), 0, 3, 0),
    ([209], 'plain', ('after', 208), 1, 0, 0), ([211], 'dialogue', ('pt', 3), 0, 17, 0),
    ([301], 'plain', ('after', 1), 1, 0, 3), ([302], 'gift', ('after', 1), 0, -4, 0),
    ([401, 402], 'plain', ('lv', 1), 1, 0, 4), ([501], 'dialogue', ('pt', 2), 0, 28, 0),
    ([502], 'plain', ('after', 501), 1, 0, 14), ([503], 'plain', ('after', 501), 1, 0, 5),
    ([504], 'plain', ('after', 21), 1, 0, 5), ([505], 'dialogue', ('after', 5), 0, 29, 0),
    ([506], 'plain', ('after', 505), 1, 0, 0), ([601], 'button', ('after', 607), 1, 0, 6),
    ([602], 'plain', ('after', 608), 1, 0, 604), ([603], 'plain', ('after', 608), 1, 0, 20),
    ([604], 'plain', ('after', 20), 1, 0, 0), ([605], 'plain', ('after', 614), 1, 0, 0),
    ([606], 'plain', ('after', 607), 1, 0, 6), ([607], 'dialogue', ('after', 19), 0, 24, 0),
    ([608], 'dialogue', ('after', 607), 0, 25, 0), ([609], 'dialogue', ('after', 604), 0, 26, 0),
    ([610, 611], 'plain', ('after', 609), 1, 0, 6), ([612], 'dialogue', ('after', 609), 0, 27, 0),
    ([613], 'plain', ('after', 20), 0, 0, 23), ([614], 'plain', ('after', 23), 0, 0, 0),
    ([701], 'plain', ('b3', 30), 1, 0, 7), ([702], 'gift', ('b3', 30), 0, -2, 0),
    ([703], 'plain', ('b3', 30), 1, 0, 7), ([704], 'dialogue', ('b3', 30), 0, 10, 7),
    ([705], 'plain', ('b3', 30), 1, 0, 7), ([706], 'dialogue', ('after', 7), 0, 11, 0),
    ([707], 'gift', ('after', 706), 0, -3, 0), ([801], 'plain', ('after', 812), 1, 0, 6),
    ([802], 'dialogue', ('after', 812), 0, 18, 0), ([803], 'plain', ('after', 802), 1, 0, 6),
    ([804], 'dialogue', ('after', 813), 0, 21, 0), ([805, 806, 807, 808], 'plain', ('after', 810), 1, 0, 8),
    ([809], 'dialogue', ('after', 8), 0, 22, 0), ([810], 'gift', ('after', 804), 0, -5, 0),
    ([812], 'dialogue', ('pt', 1), 0, 32, 0), ([813], 'dialogue', ('after', 802), 0, 20, 0),
    ([814], 'plain', ('after', 809), 1, 0, 0), ([901, 902], 'plain', ('after', 903), 1, 0, 9),
    ([903], 'dialogue', ('after', 18), 0, 23, 0), ([1001], 'plain', ('after', 1403), 1, 0, 10),
    ([1003], 'plain', ('after', 14), 1, 0, 10), ([1201], 'dialogue', ('pt', 4), 0, 12, 0),
    ([1202, 1203, 1204, 1205, 1206], 'plain', ('after', 1201), 1, 0, 12),
    ([1207], 'plain', ('after', 12), 1, 0, 0), ([1208], 'plain', ('after', 1207), 1, 0, 0),
    ([1209], 'dialogue', ('after', 12), 0, 13, 0), ([1210, 1211, 1212], 'plain', ('pt', 4), 1, 0, 12),
    ([1301], 'plain', ('after', 12), 1, 0, 13), ([1302, 1303, 1304], 'plain', ('after', 1209), 1, 0, 13),
    ([1305], 'dialogue', ('after', 13), 0, 14, 0), ([1306, 1307], 'plain', ('after', 1305), 1, 0, 0),
    ([1308, 1309], 'plain', ('after', 1305), 1, 0, 1310), ([1310], 'dialogue', ('after', 1305), 0, 19, 0),
    ([1401], 'plain', ('after', 5), 1, 0, 14), ([1402], 'plain', ('after', 22), 1, 0, 14),
    ([1403], 'dialogue', ('after', 14), 0, 30, 0), ([1502, 1503], 'plain', ('after', 14), 1, 0, 15),
    ([1504], 'dialogue', ('after', 15), 0, 31, 0), ([1601, 1602], 'plain', ('after', 2), 1, 0, 16),
    ([2401, 2402, 2403], 'plain', ('after', 2404), 1, 0, 24), ([2404], 'dialogue', ('lv', 10), 0, 33, 0),
    ([9999], 'plain', ('lv', 1), 0, 0, 0)]
STEP_PROMPTS = {11: '玩家15级开放该功能', 17: '请先完成引导', 601: '请先完成「送礼」「招募」引导',
                702: '获得觉醒材料「木精灵」x2、120000金币', 707: '获得强化材料「木大元兽」', 810: '获得礼物「草莓蛋糕」'}
STEP_LABELS = {'plain': '引导', 'button': '功能按钮', 'dialogue': '引导对话', 'clip': '区域说明', 'gift': '引导礼物'}
for ids, kind, (limit, num), hand, plays, finish in STEPS:
    for id in ids:
        rows('openFunction_new', dict(
            id=id, name='%s%d' % (STEP_LABELS[kind], id), desc='新手战斗中的对话，没有台词' if id == 101 else '',
            FunctionId=KIND[kind], limitType=LIMIT[limit], limitNum=num, arrow=hand,
            plotId=plays if kind == 'dialogue' else 0, finishId=finish, giftId=plays if kind == 'gift' else 0,
            prompt=STEP_PROMPTS.get(id, ''), clipId=plays if kind == 'clip' else 0))
assert len(TABLES['openFunction_new']) == 119
# The older step table: 103 rows, the completion steps 1 to 17, 101, six steps of each of the groups
# 2 to 10 and 12 to 16 (g x 100 + 1 to 6) and 9999, kinds 0 to 2 only. Nothing reads it; the ids
# and the row count are the rules', the values ours.
OLD_STEP_IDS = list(range(1, 18)) + [101] + [g * 100 + n for g in list(range(2, 11)) + list(range(12, 17))
                                             for n in range(1, 7)] + [9999]
for id in OLD_STEP_IDS:
    group = id // 100 if 200 <= id < 9999 else 0
    kind = 0 if group == 0 else (id % 100 - 1) % 3
    rows('openFunction', dict(
        id=id, name='战斗' if id == 1 else '%s%d' % (['引导', '功能按钮', '引导对话'][kind], id),
        FunctionId=kind if id != 1 else 1, limitType=1 if group == 0 else 6, limitNum=1 if group == 0 else id - 1 if id % 100 > 1 else group - 1,
        arrow=1 if kind == 0 else 0, plotId=group if kind == 2 else 0, finishId=group if id % 100 == 6 else 0,
        giftId=0, prompt=''))
assert len(TABLES['openFunction']) == 103

TEACHING = [  # group, titles, animation, sheets
    (1, ['选择任务', '击败目标怪物'], '001', 2), (2, ['元素属性', '命运之轮'], '003', 1),
    (3, ['编辑队伍', '放置角色'], '005', 1), (4, ['角色与幻神搭配'], '006', 1), (5, ['幻神强化'], '007', 1),
    (6, ['幻神进化'], '008', 1), (7, ['角色等级'], '009', 1), (8, ['礼物'], '010', 1), (9, ['招募'], '004', 1),
    (10, ['角色的房间'], '011', 1), (11, ['命运之灯'], '012', 1), (12, ['任务之轮'], '002', 1),
    (13, ['好友助战'], '013', 1), (14, ['战斗收获'], '014', 1), (15, ['超级模式'], '015', 1)]
page_id = 0
for group, titles, anim, sheets in TEACHING:
    for page, title in enumerate(titles, 1):
        page_id += 1
        rows('teaching', dict(id=page_id, name=title, groupId=group, pageId=page, courseRes=anim, pngNum=sheets,
                              img='2', content='%s：跟着提示一步一步来吧。' % title, sound=''))
assert page_id == 18
TRIGGERS = [('openBattleQuest', 1), ('openTeamGroup', 3), ('openBadgeEquip', 4), ('openRoleUpgrade', 7),
            ('openBadgeStreng', 5), ('openBadgeEvolution', 6), ('openGodBuilding', 9), ('openClub', 10),
            ('openLamp', 11), ('openChat', 10), ('startPveMachine', 12), ('startPveBattle', 2),
            ('startPveAdventure', 8), ('openFriendChoose', 13), ('endPveResult', 14), ('superRound', 15)]
for id, (event, group) in enumerate(TRIGGERS, 1):
    rows('teachingEvent', dict(id=id, name='首次' + event, trigger=id, limitType=0 if id == 16 else 1, limitNum=1,
                               group=group, endEvent=0))
TIPS = ['水克火，火克木，木克雷，雷克水。', '连线越长，伤害越高。', '强化幻神可以提升属性。', '进化后的幻神会变得更强。',
        '元兽是最好的强化材料。', '装备合成材料可以在秘境中获得。', '每天记得领取活力。', '超级模式下伤害翻倍。',
        '连续消除可以积累连击。', '房间等级越高，福利越多。', '给主播送礼可以提升亲密度。', '亲密度越高，主播的祝福越强。',
        '守护主播可以获得额外奖励。', '组队秘境需要和房间成员一起挑战。', '幻神的星级越高，成长越快。',
        '觉醒需要特定的觉醒材料。', '好友助战可以帮你打败强敌。', '竞技场每天都会发放奖励。', '魔晶石可以合成更高级的魔晶石。',
        '招募角色需要足够的魅力等级。', '技能升级需要消耗金币。', '关注官方公众号，获取最新活动。', '加入玩家交流群，和大家一起讨论。']
for i, text in enumerate(TIPS, 1):
    rows('tips', dict(id=i, text=text))
assert len(TIPS) == 23

# Encounters: 30 events by their rule. The sources of water, fire and wood are rows 1-3.
EVENT_NAMES = ['水之源泉', '火之源泉', '木之源泉'] + ['偶遇女神%d' % i for i in range(4, 31)]
for id in range(1, 31):
    if id <= 10:
        a, b = '1;-5000|3;1', ''
    elif id <= 26:
        a, b = '3;1', ''
    else:
        a, b = {27: ('1;-50000', ''), 28: ('1;50000', ''), 29: ('1;50000', ''), 30: ('4;30', '')}[id]
    if id <= 4:
        b = '4;%d' % [1, 10, 15, 20][id - 1]
    rows('event', dict(id=id, groupId=(id - 1) % 3 + 1, start=1 if 4 <= id <= 9 else 2 if 10 <= id <= 18 else 3,
                       name=EVENT_NAMES[id - 1], badgeId=id, lv1=1, roleId=3, lv2=1, fragmentDrop=1,
                       description='她向你提出了一个请求。',
                       optionsA='交给她5000金币' if id <= 10 else '答应她', answerA='她开心地笑了。', eventA=a,
                       optionsB='转身离开', answerB='她看着你离开了。', eventB=b))

# Quests, all 121 ids with each block's fixed columns: the quest chains (counter kinds, spans,
# predecessors), the dated activities, the information cards, 568 naming the absent 566, the
# empty 577, `rewardId` 0 on the cards, on 573 and on the empty row, and the eight display
# targets that differ. Titles, texts, dates, counts and the bundles 5001-5105 are ours.
QUEST_CHAINS = [  # first id, length, counter kind, span, finishCnt by step
    (1, 7, 1, '604800', [600, 1000, 1500, 2000, 3000, 4000, 5000]),
    (57, 12, 2, '604800', [1] * 12),
    (118, 7, 3, '60480000', [1, 2, 3, 4, 5, 6, 7]),
    (173, 7, 4, '604800', [5, 10, 15, 20, 25, 30, 35]),
    (229, 7, 16, '604800', [10, 20, 30, 50, 70, 85, 100]),
    (339, 5, 11, '604800', [1000, 2000, 3000, 3500, 4500]),
    (393, 4, 21, '604800', [5, 10, 15, 20]),
    (444, 1, 22, '604800', [1]),
    (445, 1, 2, '604800', [1]),
]
POINT_IDS = [1, 2, 3, 4, 5, 6, 7, 1001, 1002, 1003, 1041, 1042]
reward_of = lambda n: 5001 + n % 105
quest_number = 0
for first, length, kind, span, targets in QUEST_CHAINS:
    for step in range(length):
        id = first + step
        rows('quest', dict(id=id, name='%s【%d/%d】' % (QUEST_COUNTS[kind - 1][0], step + 1, length), timeType=1,
                           timeParam=span, countType=kind,
                           countParam=str(POINT_IDS[step if first == 57 else 0]) if kind == 2 else '',
                           rewardId=reward_of(quest_number), desc=QUEST_COUNTS[kind - 1][0],
                           finishCnt=targets[step], showFinishCnt=targets[step],
                           preQuest=str(id - 1) if step else '', activity=0, png='', text=''))
        quest_number += 1


def day_window(day, days=1):
    start = '2015-11-%02d 00:00' % (20 + day) if 20 + day <= 30 else '2015-12-%02d 00:00' % (day - 10)
    end_day = 20 + day + days - 1
    end = '2015-11-%02d 24:00' % end_day if end_day <= 30 else '2015-12-%02d 24:00' % (end_day - 30)
    return start + ';' + end

ACTIVITY_KINDS = [3, 4, 16, 24, 25, 26, 27, 28]
for k, id in enumerate(range(500, 531)):
    kind = ACTIVITY_KINDS[k // 4 % 8]
    step = k % 4
    rows('quest', dict(id=id, name='活动%d' % (k + 1), timeType=2, timeParam=day_window(k % 7 + 1, 1 + k % 7),
                       countType=kind, countParam='', rewardId=reward_of(quest_number), desc='活动',
                       finishCnt=(step + 1) * 3, showFinishCnt=(step + 1) * 3,
                       preQuest=str(id - 1) if step else '', activity=1, png=str(1 + k % 12),
                       text='已完成#count/#finisCount' if k % 5 else ''))
    quest_number += 1
for k, id in enumerate(range(532, 547)):
    rows('quest', dict(id=id, name='公告%d' % (k + 1), timeType=2, timeParam=day_window(1 + k % 5, 3),
                       countType=34, countParam='', rewardId=0, desc='公告', finishCnt=3 if id == 536 else 1,
                       showFinishCnt=2 if id == 536 else 1, preQuest='', activity=1, png=str(k % 13),
                       text=''))
SINGLE_KINDS = [3, 24, 27, 28, 32, 33]
for k, id in enumerate([547] + list(range(550, 566)) + list(range(567, 571)) + [572, 573]):
    kind = SINGLE_KINDS[k % 6]
    chain = 556 <= id <= 561
    finish = id - 555 if chain else 3
    show = 18800 if id == 547 else 7 if chain else finish
    pre = str(id - 1) if 557 <= id <= 561 else '566' if id == 568 else ''
    rows('quest', dict(id=id, name='限时活动%d' % (k + 1), timeType=2, timeParam=day_window(5),
                       countType=kind, countParam='', rewardId=0 if id == 573 else reward_of(quest_number),
                       desc='限时活动', finishCnt=finish, showFinishCnt=show, preQuest=pre, activity=1, png='0',
                       text='#count/#finisCount，再接再厉，目标#finisCount' if id == 547 else '进度#count/#finisCount'))
    quest_number += 1
rows('quest', dict(id=577, name='', timeType=0, timeParam='', countType=0, countParam='', rewardId=0, desc='',
                   finishCnt=0, showFinishCnt=0, preQuest='', activity=0, png='', text=''))
QUESTS = {r['id']: r for r in TABLES['quest']}
assert len(QUESTS) == 121 and sum(1 for r in QUESTS.values() if r['rewardId'] == 0) == 17
assert sum(1 for r in QUESTS.values() if r['finishCnt'] != r['showFinishCnt']) == 8

# Rewards: all 235 bundles in their blocks; the nine telling rows whole and the bundles the
# calendar names with their contents; the rest ours, each block with the codes its readers draw
# (quest first entries 1, 2, 6, 7, 8; calendar 1, 2, 6, 7; invitation tiers 2 and 7; VIP packs
# 1, 6, 7, 10) and 43 packs with a pack image.
FIXED_REWARDS = {
    100: ("每日登陆奖励", "金币×5000", "1,0,5000", ""), 103: ("每日登陆奖励", "金币×100000", "1,0,100000", ""),
    105: ("每日登陆奖励", "金币×200000", "1,0,200000", ""), 107: ("每日登陆奖励", "金币×500000", "1,0,500000", ""),
    108: ("每日登陆奖励", "金币×800000", "1,0,800000", ""), 110: ("每日登陆奖励", "魔晶×1", "2,0,1", ""),
    116: ("每日登陆奖励", "上级水元兽×3", "7,1003,3", ""), 119: ("每日登陆奖励", "上级火元兽×3", "7,1011,3", ""),
    122: ("每日登陆奖励", "上级木元兽×3", "7,1019,3", ""), 125: ("每日登陆奖励", "上级雷元兽×3", "7,1067,3", ""),
    126: ("每日登陆奖励", "女娃的结晶×5", "8,7,5", ""), 138: ("每日登陆奖励", "幻神×1", "7,23,1", ""),
    141: ("每日登陆奖励", "毛绒娃娃×1", "6,23,1", ""), 1001: ("钻石大礼包", "钻石*5000", "9,0,5000", ""),
    5022: ("7日成就奖励", "强化素材包", "7,1003,3;7,1011,3;7,1019,3;7,1067,3", "502"),
    5069: ("15级礼包", "神木板刀*1、蓝色妖姬*10、魔晶石*1", "2,0,1;6,1,10;10,6,1", ""),
    7001: ("首充奖励", "首充大礼包", "1,0,100000;2,0,1;6,20,10", "501"),
}


def reward(id, name, info, items, icon=''):
    rows('reward', dict(id=id, name=name, info=info, itemList=items, icon=icon))

for id, (name, info, items, icon) in FIXED_REWARDS.items():
    reward(id, name, info, items, icon)
reward(1, "机缘奖励", "金币×5000", "1,0,5000", "506")
reward(2, "机缘奖励", "魔晶×2", "2,0,2", "508")
CALENDAR_FIRSTS = ["1,0,%d", "2,0,%d", "6,2%d,1", "7,100%d,1"]
for id in range(100, 144):
    if id in FIXED_REWARDS:
        continue
    k = id - 100
    first = CALENDAR_FIRSTS[k % 4] % ((k % 4 == 0 and 10000 * (1 + k % 5)) or (k % 4 == 1 and 1 + k % 3) or k % 9 + 1)
    reward(id, "每日登陆奖励", "签到奖励", first)
reward(1002, "魔晶大礼包", "魔晶*50", "2,0,50", "504")
reward(2002, "竞技场周奖励", "魔晶×5", "2,0,5;6,3,2", "505")
reward(2003, "竞技场礼包", "金币与幻神", "1,0,20000;7,1003,1")
for id in range(2010, 2022):
    n = id - 2009
    items = "2,0,%d" % n if n % 3 else "7,%d,1" % (1001 + n % 4 * 8)
    if n % 4 == 0:
        items += ";7,1003,2"
    reward(id, "邀请好友奖励", "邀请奖励%d" % n, items)
QUEST_FIRSTS = ["1,0,%d" , "2,0,%d", "6,%d,2", "7,%d,1", "8,%d,5"]
QUEST_PACKS = {5023: "502", 5024: "502", 5106: "502"}
for id in range(5001, 5107):
    if id in FIXED_REWARDS:
        continue
    k = id - 5001
    kind = k % 5
    value = [5000 * (1 + k % 4), 1 + k % 3, [1, 2, 3, 20, 22][k % 5], [1003, 1011, 1019, 1067, 7][k % 5],
             [1, 2, 7, 12, 26][k % 5]][kind]
    entries = [QUEST_FIRSTS[kind] % value]
    if id in (5068, 5096, 5097, 5098):   # the bundles of five or six entries
        entries += ["1,0,10000", "2,0,1", "6,1,5", "10,1,1"] + (["7,1003,1"] if id != 5068 else [])
    elif id == 5050:
        entries.append("11,145,1")
    elif id == 5051:
        entries.append("11,97,1")
    elif k % 7 == 3:
        entries += ["10,%d,1" % (501 + k % 8)]
    reward(id, "成就奖励", "任务奖励%d" % (k + 1), ";".join(entries), QUEST_PACKS.get(id, ""))
for n, id in enumerate(list(range(7002, 7007)) + list(range(7020, 7049))):
    k = id - 7000
    # Diamonds (code 9) stand in eight bundles of the data: 1001 and the first seven of these.
    diamonds = "9,0,%d;" % (100 * k) if n < 7 else ""
    reward(id, "充值礼包", "超值礼包%d" % k,
           diamonds + "1,0,%d;6,%d,5;7,%d,1" % (10000 * k, 1 + k % 8, [1003, 1011, 1019, 1067][k % 4]),
           "503" if id == 7048 else "501")
for k, id in enumerate(range(8000, 8022)):
    reward(id, "VIP每日礼物", "每日礼物", "6,%d,%d" % ([30, 52, 53, 57, 58][k % 5], 1 + k // 5))
for k, (id, lv) in enumerate(zip(range(9000, 9010), [1, 2, 3, 4, 5, 7, 10, 14, 19, 25])):
    reward(id, "特权礼包", "特权礼包", "1,0,%d;6,%d,5;7,%d,1;10,%d,1" %
           (15000 * (k + 1), 1 + k % 8, [1003, 1011, 1019, 1067][k % 4], 21 + k % 12))
# The data holds each code this many times in all: 1 (84), 2 (70), 4 (1), 5 (1), 6 (127), 7 (183),
# 8 (28), 9 (8), 10 (54), 11 (6). The sample bundles of the achievement (5001-5106) and recharge
# (7002-7048) blocks are topped up or trimmed behind their first entry (the one the quest board
# and the calendar show) until the counts agree.
REWARD_CODE_COUNTS = {1: 84, 2: 70, 4: 1, 5: 1, 6: 127, 7: 183, 8: 28, 9: 8, 10: 54, 11: 6}
BALANCED = [r for r in TABLES['reward']
            if r['id'] not in FIXED_REWARDS and (5001 <= r['id'] <= 5106 or 7002 <= r['id'] <= 7048)]


def code_counts():
    counts = {}
    for r in TABLES['reward']:
        for entry in r['itemList'].split(';'):
            code = int(entry.split(',')[0])
            counts[code] = counts.get(code, 0) + 1
    return counts


def extra_entry(code, i):
    return {1: "1,0,%d" % (5000 * (1 + i % 4)), 2: "2,0,%d" % (1 + i % 3), 4: "4,0,10", 5: "5,0,100",
            6: "6,%d,%d" % (1 + i % 8, 1 + i % 3), 7: "7,%d,1" % [1003, 1011, 1019, 1067][i % 4],
            8: "8,%d,5" % [1, 2, 7, 12, 26][i % 5], 9: "9,0,%d" % (100 * (1 + i % 5)),
            10: "10,%d,1" % (501 + i % 8), 11: "11,%d,1" % [97, 145][i % 2]}[code]

for code, wanted in sorted(REWARD_CODE_COUNTS.items()):
    excess = code_counts().get(code, 0) - wanted
    for r in BALANCED:   # trim: drop later entries of the code
        entries = r['itemList'].split(';')
        kept = entries[:1]
        for e in entries[1:]:
            if excess > 0 and int(e.split(',')[0]) == code:
                excess -= 1
            else:
                kept.append(e)
        r['itemList'] = ';'.join(kept)
turn = 0
for code, wanted in sorted(REWARD_CODE_COUNTS.items()):
    missing = wanted - code_counts().get(code, 0)
    while missing > 0:
        r = BALANCED[turn % len(BALANCED)]
        turn += 1
        entries = r['itemList'].split(';')
        entry = extra_entry(code, turn)
        if len(entries) >= 12 or entry in entries:
            continue
        r['itemList'] = ';'.join(entries + [entry])
        missing -= 1
assert code_counts() == REWARD_CODE_COUNTS, code_counts()
REWARDS = {r['id']: r for r in TABLES['reward']}
assert len(REWARDS) == 235, len(REWARDS)
assert sum(1 for r in REWARDS.values() if r['icon']) == 43
assert sum(1 for r in REWARDS.values() if r['icon'] == '501') == 34
for r in REWARDS.values():
    entries = r['itemList'].split(';')
    assert 1 <= len(entries) <= 12, r['id']
    for entry in entries:
        code, tid, count = (int(v) for v in entry.split(','))
        named = {6: ITEM, 7: BADGES, 8: BADGES, 10: EQUIP}.get(code)
        assert named is None or tid in named, (r['id'], entry)
        assert count > 0, (r['id'], entry)

# The sign-in calendar: fifteen days a month, ids 15 * m + day with m counting months after
# November; November to January share one sequence, February to October another.
LATER_DAYS = [141, 105, 110, 116, 107, 141, 110, 119, 125, 108, 110, 138]   # days 4-15
for m in range(12):
    month = (m + 10) % 12 + 1
    sequence = ([116, 122, 110] if m <= 2 else [103, 110, 122]) + LATER_DAYS
    for day in range(1, 16):
        rows('dailyGift', dict(id=15 * m + day, month=month, day=day, rewardId=sequence[day - 1]))
# Random gifts, 48 rows by their rule: two rows per group and step, items 15 + t and 20 + t.
for g in range(1, 9):
    for s_ in range(1, 4):
        k = g + s_ - 2
        t, c = k // 2, 1 + k % 2
        for j, item in enumerate((15 + t, 20 + t)):
            rows('randomGift', dict(id=6 * (g - 1) + 2 * (s_ - 1) + 1 + j, groupId=g, start=s_,
                                    name='%s*%d' % (PRIZE_NAMES[item - 15], c), itemId=item, num=c))
assert len(TABLES['randomGift']) == 48 and TABLES['randomGift'][47]['name'] == '情趣内衣*2'

# VIP levels 0 to 98 (row id level + 1): every column by its ranges; `exp` through the levels the
# rules fix, `deductExp` and `consumption` rising from level 6 to their last values, with our own
# values between the fixed ones.
VIP_EXP = interpolate({1: 0, 2: 1000, 3: 2000, 6: 10000, 7: 15000, 11: 40000, 20: 150000, 26: 300000,
                       38: 1074000, 56: 4292500, 74: 11855000, 91: 25802500, 99: 35785000}, 99)
VIP_DEDUCT = interpolate({7: 400, 99: 139500}, 99)
VIP_CONSUMPTION = interpolate({7: 200, 99: 93000}, 99)
RANKS = ['富', '男爵', '子爵', '伯爵', '侯爵', '公爵', '王爵', '豪爵']
GRADE_WORDS = ['一品', '二品', '三品', '四品', '五品', '六品', '七品', '八品', '九品']


def ranged(lv, ranges):
    """The value of the first (last level, value) pair whose last level is not below lv."""
    for last, value in ranges:
        if lv <= last:
            return value
    raise ValueError(lv)

for lv in range(0, 99):
    if lv == 0:
        title = '平民'
    elif lv <= 72:
        title = RANKS[(lv - 1) // 9] + GRADE_WORDS[(lv - 1) % 9]
    elif lv <= 77:
        title = ['国王', '君王', '皇帝', '大帝', '帝王'][lv - 73]
    else:
        title = ['太皇', '天皇', '帝皇', '圣皇', '天尊', '帝尊', '圣尊'][(lv - 78) // 3]
    reward = ranged(lv, [(0, 0), (5, 8000), (9, 8001), (14, 8002), (18, 8003), (21, 8004), (24, 8005), (27, 8006),
                         (29, 8007), (31, 8008), (34, 8009), (36, 8010), (40, 8011), (45, 8012), (50, 8013),
                         (54, 8014), (58, 8015), (63, 8016), (72, 8017), (78, 8018), (83, 8019), (88, 8020),
                         (98, 8021)])
    rows('vip', dict(id=lv + 1, lv=lv, exp=VIP_EXP[lv + 1], title=title,
                     deductExp=0 if lv <= 5 else VIP_DEDUCT[lv + 1],
                     consumption=0 if lv <= 5 else VIP_CONSUMPTION[lv + 1],
                     effect=ranged(lv, [(9, ''), (18, '001'), (36, '002'), (54, '003'), (72, '004'), (87, '005'),
                                        (98, '006')]),
                     reward=reward,
                     firstRandom=ranged(lv, [(4, 100), (24, 90), (36, 80), (54, 70), (69, 60), (72, 40), (81, 50),
                                             (89, 40), (98, 30)]),
                     colorType=ranged(lv, [(9, 1), (18, 2), (27, 3), (36, 4), (98, 5)]),
                     goldBuyCnt=ranged(lv, [(0, 2), (1, 4), (3, 5), (4, 6), (6, 7), (9, 8), (13, 9), (18, 10),
                                            (24, 11), (98, 12)]),
                     srteng=ranged(lv, [(0, '10,1,1'), (4, '10,1.1,1.2'), (6, '20,1.1,1.2'), (9, '20,1.1,1.3'),
                                        (13, '20,1.2,1.4'), (18, '20,1.3,1.6'), (24, '20,1.3,1.8'),
                                        (98, '20,1.5,2')]),
                     copyUp=ranged(lv, [(9, 0), (13, 50), (98, 100)]),
                     rewardForOne={1: 9000, 2: 9001, 3: 9002, 4: 9003, 5: 9004, 7: 9005, 10: 9006, 14: 9007,
                                   19: 9008, 25: 9009}.get(lv, 0)))
VIPS = TABLES['vip']
assert VIPS[1]['title'] == '富一品' and VIPS[14]['title'] == '男爵五品' and VIPS[98]['title'] == '圣尊'
assert all(b['exp'] > a['exp'] for a, b in zip(VIPS, VIPS[1:]))
assert all(b['deductExp'] > a['deductExp'] for a, b in zip(VIPS[6:], VIPS[7:]))
# The privilege packs are named after the title of their level.
for row in TABLES['reward']:
    if 9000 <= row['id'] <= 9009:
        lv = [1, 2, 3, 4, 5, 7, 10, 14, 19, 25][row['id'] - 9000]
        row['name'] = '%s特权礼包' % VIPS[lv]['title']

# Intimacy levels by their rule.
dear_exp, inc = {1: 0}, 10
for level in range(1, 150):
    dear_exp[level + 1] = dear_exp[level] + inc
    d = (10 if level <= 3 else 15 + 5 * ((level - 4) // 5) if level <= 73 else 105 if level == 74
         else 110 + 5 * ((level - 75) // 4) if level <= 106 else 195 + 5 * ((level - 107) // 3))
    inc += d
for level, value in {2: 10, 5: 100, 10: 525, 15: 1400, 30: 7975, 45: 23100, 61: 52460, 100: 214600,
                     150: 783265}.items():
    assert dear_exp[level] == value, (level, dear_exp[level], value)
for lv in range(1, 151):
    rows('dear', dict(id=lv, lv=lv, exp=dear_exp[lv], open_lv=lv,
                      open_slot=1 if lv < 15 else 2 if lv < 30 else 3 if lv < 45 else 4,
                      tired_add=0 if lv <= 10 else 50 - 2 * ((lv - 11) // 10),
                      open_skill=1 if lv <= 5 else 2 if lv <= 10 else min(8, 3 + (lv - 11) // 10)))
assert TABLES['dear'][140]['tired_add'] == 24 and TABLES['dear'][60]['open_skill'] == 8

# Rooms: the rules fix the room levels; the rest are sample rows in the forms the rules give.
CLUB_EXP = [0, 10, 3000, 15000, 75000, 312500, 750000, 1750000, 3750000, 7500000, 15000000, 22000000,
            30000000, 40000000, 50000000, 60000000, 70000000, 80000000, 90000000, 100000000]
CLUB_VIP = [0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8]
for lv in range(1, 21):
    rows('clubLv', dict(id=lv, exp=CLUB_EXP[lv - 1], peopleNum=300 if lv == 20 else 90 + 10 * lv,
                        vipNum=CLUB_VIP[lv - 1], pveTime=30 * lv, buff=3011 + (lv - 1) // 2))
for i, (name, desc) in enumerate([('外向型', '热情开朗，战斗中冲在最前。'), ('内向型', '安静沉稳，战斗中默默守护。'),
                                  ('理智型', '冷静分析，战斗中找准时机。'), ('混合型', '样样精通，战斗中随机应变。'),
                                  ('情绪型', '重情重义，战斗中鼓舞同伴。')], 1):
    rows('personality', dict(id=i, name=name, desc=desc))
for i, (name, info) in enumerate([('星野', '喜欢唱歌和旅行。'), ('琉璃', '喜欢看书和画画。'), ('小鹿', '喜欢跳舞和甜点。'),
                                  ('夏果', '喜欢运动和游戏。'), ('月铃', '喜欢音乐和星空。')], 1):
    rows('anchorInfo', dict(id=i, name=name, height=158 + 2 * i, weight=44 + i, info=info))

# Room shop: 85 goods by series; within a series a higher grade opens later, costs more and is
# preferred less. Rows 1 and 20 are as the rules give them, and 58-61 offer "15,10".
SHOP_SERIES = [  # first row, type, the series' ids, openLv, cost, count and perference by grade
    (1, 1, range(1001, 1006), [1, 2, 4, 6, 8], [60, 200, 600, 1800, 5000],
     ['80,100', '50,80', '20,40', '5,10', '2,4'], [2000, 1500, 1000, 600, 400]),
    (6, 1, range(1009, 1014), [1, 2, 4, 6, 8], [60, 200, 600, 1800, 5000],
     ['80,100', '50,80', '20,40', '5,10', '2,4'], [2000, 1500, 1000, 600, 400]),
    (11, 1, range(1017, 1022), [1, 2, 4, 6, 8], [60, 200, 600, 1800, 5000],
     ['80,100', '50,80', '20,40', '5,10', '2,4'], [2000, 1500, 1000, 600, 400]),
    (16, 1, range(1060, 1065), [4, 5, 6, 7, 8], [2000, 4000, 8000, 12000, 20000],
     ['5,8', '4,6', '3,5', '2,3', '1,2'], [800, 700, 500, 400, 300]),
    (21, 1, range(1065, 1070), [1, 2, 4, 6, 8], [60, 200, 600, 1800, 5000],
     ['80,100', '50,80', '20,40', '5,10', '2,4'], [2000, 1500, 1000, 600, 400])]
for kind in range(5):     # the percent line: one series per kind, tiers 1-4
    SHOP_SERIES.append((None, 2, [5 * t + kind + 1 for t in range(4)], [1, 3, 5, 7], [500, 1500, 4000, 10000],
                        ['3,5', '2,3', '1,2', '1,1'], [1200, 900, 600, 300]))
for kind in range(3):     # the flat line
    SHOP_SERIES.append((None, 2, [21 + 3 * t + kind for t in range(4)], [1, 3, 5, 7], [400, 1200, 3000, 8000],
                        ['3,5', '2,3', '1,2', '1,1'], [1200, 900, 600, 300]))
SHOP_SERIES.append((None, 2, range(501, 505), [1, 2, 4, 6], [60, 150, 400, 1000], ['15,10'] * 4,
                    [2000, 1500, 1000, 600]))
SHOP_SERIES.append((None, 2, range(505, 509), [1, 2, 4, 6], [100, 250, 600, 1500],
                    ['10,20', '5,10', '3,6', '2,4'], [1800, 1400, 900, 500]))
for kind in range(5):     # the stones of the percent line
    SHOP_SERIES.append((None, 2, [509 + 5 * t + kind for t in range(4)], [1, 3, 5, 7], [120, 300, 800, 2000],
                        ['10,20', '5,10', '3,6', '2,4'], [1600, 1200, 800, 400]))
shop_goods = {}
for first, type, ids, open_lv, cost, count, pref in SHOP_SERIES:
    for grade, value in enumerate(ids):
        shop_goods[value if type == 2 else -value] = (type, value, open_lv[grade], cost[grade], count[grade],
                                                       pref[grade])
SHOP_ORDER = ([-b for b in list(range(1001, 1006)) + list(range(1009, 1014)) + list(range(1017, 1022)) +
               list(range(1060, 1065)) + list(range(1065, 1070))] + list(range(1, 33)) + list(range(501, 529)))
for id, key in enumerate(SHOP_ORDER, 1):
    type, value, open_lv, cost, count, pref = shop_goods[key]
    named = BADGES[value] if type == 1 else EQUIP[value]
    rows('roomShop', dict(id=id, type=type, value=value, openLv=open_lv, cost=cost, count=count,
                          perference=pref, desc=named['name']))
SHOP = {r['id']: r for r in TABLES['roomShop']}
assert len(SHOP) == 85 and SHOP[20]['value'] == 1064 and SHOP[20]['cost'] == 20000 and SHOP[20]['count'] == '1,2'
assert SHOP[1]['count'] == '80,100' and SHOP[58]['value'] == 501 and SHOP[61]['count'] == '15,10'
assert SHOP[57]['value'] == 32 and SHOP[85]['value'] == 528

# Room tasks: 1-8 gifts, 9-12 the limited chapters 1001-1004, 13-15 the factions 1, 2 and 4.
TASKS = [(1, 1, 50, 120, 100, 200), (2, 1, 50, 120, 200, 300), (3, 1, 50, 120, 300, 400), (4, 1, 6, 180, 1000, 800),
         (5, 1, 6, 180, 1500, 1000), (6, 1, 6, 180, 2000, 1200), (25, 1, 4, 300, 10000, 2500),
         (26, 1, 4, 300, 20000, 3000), (1001, 4, 10, 300, 5000, 1000), (1002, 4, 10, 300, 6000, 1200),
         (1003, 4, 10, 300, 7000, 1400), (1004, 4, 10, 300, 8000, 1600), (1, 3, 10, 180, 2000, 500),
         (2, 3, 10, 180, 2000, 500), (4, 3, 10, 180, 3000, 600)]
FACTION_WORDS = ['无', '水', '火', '木', '雷']
CHAPTERS = {r['id']: r for r in TABLES['battleChapter']}
for id, (named, type, count, time, reward, fame) in enumerate(TASKS, 1):
    title = ('赠送' + ITEM[named]['name'] if type == 1 else '攻打' + CHAPTERS[named]['name'] if type == 4
             else '攻打%s属性关卡' % FACTION_WORDS[named])
    rows('roomTask', dict(id=id, name=title, type=type, require_num=count, require_id=named, time=time,
                          reward_type=4, reward_num=reward, exp=fame))

# Team dungeon: 32 maps in four chapters along the chain, with the sizes, chest counts, bosses,
# chest guards, conditions, shop goods and shop levels the rules give; walls, cells, names and
# texts are ours.
for i in range(1, 5):
    rows('multiBattleChapter', dict(id=i, quality=i, lv_limit=[15, 30, 50, 70][i - 1]))
for i, exp in enumerate([0, 10000, 30000, 50000, 100000], 1):
    rows('multiBattleShopLv', dict(id=i, exp=exp))
MAP_SIZE = {**{m: 10 for m in (1, 2, 3)}, 4: 11, 5: 11, 6: 12, 9: 12, 7: 13, 8: 14, 10: 14,
            **{m: 15 for m in (11, 12, 13)}, **{m: 16 for m in (14, 15, 16)}, **{m: 18 for m in range(17, 21)},
            **{m: 20 for m in range(21, 33)}}
CHEST_COUNTS = [4, 5, 5, 6, 6, 6, 7, 8, 7, 8, 8, 8, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 10, 10]
assert sum(CHEST_COUNTS) == 248
GUARDS = {5: (1001, 6), 8: (1002, 8), 10: (1003, 6), 20: (1004, 8), 28: (1005, 8)}
ITEM_GOALS = {3: (1, 4), 6: (2, 5), 9: (1, 6), 16: (2, 8), 18: (1, 4), 23: (2, 5), 25: (1, 6), 31: (2, 8)}
KILL_GOALS = {2: 3001, 17: 3005, 27: 3008}
WALL_STARTS = {11: 2, 14: 1, 15: 1}   # start cells that stand on walls


def bosses_of(m):
    """The boss rows of map m: one each, two on maps 11 and 14, one shared by maps 12 and 13."""
    if m <= 10:
        return [m]
    return {11: [11, 12], 12: [13], 13: [13], 14: [14, 15]}.get(m, [m + 1])

BOSS_CONDITION = {12: '3,11,1', 15: '3,14,1'}
for m, (guard, count) in GUARDS.items():
    BOSS_CONDITION[bosses_of(m)[0]] = '3,%d,%d' % (guard, count)
for m, (item, count) in ITEM_GOALS.items():
    BOSS_CONDITION[bosses_of(m)[0]] = '2,%d,%d' % (item, count)
for m, monster_id in KILL_GOALS.items():
    BOSS_CONDITION[bosses_of(m)[0]] = '1,%d,20' % monster_id
assert len(BOSS_CONDITION) == 18
next_chest = 1
for m in range(1, 33):
    s = MAP_SIZE[m]
    born = [(1, s), (2, s), (1, s - 1), (2, s - 1)]
    boss_cells = [(10, 1)] if m == 5 else [(s - 1, 2), (s - 1, s - 2)][:len(bosses_of(m))]
    chests = list(range(next_chest, next_chest + CHEST_COUNTS[m - 1]))
    next_chest += len(chests)
    chest_cells = [(2 + (3 * k) % (s - 3), 2 + (2 * k + k // 3) % (s - 4)) for k in range(len(chests))]
    for k, c in enumerate(chest_cells):   # keep chest cells apart from the bosses and each other
        while c in boss_cells or c in born or c in chest_cells[:k]:
            c = (c[0] % (s - 2) + 2, c[1])
        chest_cells[k] = c
    reserved = set(boss_cells) | set(chest_cells) | set(born)
    walls = []
    for y in range(1, s + 1):
        line = ''
        for x in range(1, s + 1):
            wall = (x * 5 + y * 3 + m) % 7 == 0 and (x, y) not in reserved
            line += '1' if wall else '0'
        walls.append(line)
    for k in range(WALL_STARTS.get(m, 0)):   # the start cells that stand on walls
        x, y = born[k]
        walls[y - 1] = walls[y - 1][:x - 1] + '1' + walls[y - 1][x:]
    boss_pos = ['%d,%d,%d' % (b, x, y) for b, (x, y) in zip(bosses_of(m), boss_cells)]
    if m in GUARDS:
        guard, count = GUARDS[m]
        boss_pos += ['%d,%d,%d' % (guard, x, y) for x, y in chest_cells[:count]]
    chapter = (m - 1) // 8 + 1
    rewards = ['4,501,30'] * 3 if m == 1 else ['4,%d,%d' % (501 + (m + k) % 28, 8 + (m + k) % 20) for k in range(3)]
    rewards += ['4,%d,10' % (505 + m % 20), '2,%d,%d' % (54 + m % 3, 10 + m % 10), '5,%d,8' % (1060 + m % 4),
                '4,%d,12' % (509 + m % 15), '2,%d,15' % (54 + (m + 1) % 3)] + \
        ['4,%d,20' % (513 + k) for k in range(m % 4)]
    goals = '|'.join('3,%d,1' % b for b in bosses_of(m))
    rows('multiBattle', dict(
        id=m, name='副本%d' % m, desc='第%d层迷宫，击败首领，打开宝箱。' % m, tmx_res='mb_%03d' % m,
        map_size='%d,%d' % (s, s), born_pos='|'.join('%d,%d' % c for c in born), boss_pos='|'.join(boss_pos),
        chest_pos='|'.join('%d,%d,%d' % (c, x, y) for c, (x, y) in zip(chests, chest_cells)),
        fight_rate=[10, 15, 20][m % 3], finish_condition=goals, wall_flag=','.join(walls),
        monster_lib='|'.join('%d,%d' % (3001 + (m + k) % 8, [100, 200, 100, 250][k] if m % 3 == 0 else 100)
                             for k in range(4)),
        chapter_id=chapter, pre_id=m - 1, next_id=m + 1 if m < 32 else 0, time_limit=30,
        finish_desc='击败%s' % '、'.join('首领%d' % b for b in bosses_of(m)), ico=str(2 + (m - 1) % 16),
        reward_list='|'.join(rewards), monster_lv1=1 + (m * 24) // 32, monster_lv2=1 + (m * 24) // 32,
        sceneMap=str(2 + (m - 1) % 16)))
    # The chests: room score, and exactly the items a collecting boss asks for.
    item_goal = ITEM_GOALS.get(m)
    left = item_goal[1] if item_goal else 0
    for k, chest in enumerate(chests):
        entries = ['-1,%d' % (1 + (chest * 13) % 160)]
        if item_goal and left:
            give = min(left, 1 + k % 2)
            entries.append('%d,%d' % (item_goal[0], give))
            left -= give
        elif not item_goal and k == 1 and m % 2:
            entries.append('%d,1' % (1 + m % 2))
        rows('multiBattleChest', dict(id=chest, name='宝箱%d' % m, reward_list='|'.join(entries)))
    assert left == 0, m
assert next_chest == 249
RUN_HP = ['50', '70,40', '90,30,10']
for b in range(1, 34):
    lv = 15 + round(70 * (b - 1) / 32)
    rows('multiBattlePoint', dict(id=b, name='首领%d' % b, monster_list='%d,2,%d,%d' % (5000 + b, lv, lv),
                                  run_hp_per='' if b % 5 == 0 and b <= 30 else RUN_HP[b % 3],
                                  condition=BOSS_CONDITION.get(b, '')))
for g in range(1001, 1006):
    lv1 = 20 if g <= 1003 else 30
    rows('multiBattlePoint', dict(id=g, name='宝箱怪', run_hp_per='', condition='',
                                  monster_list='|'.join('%d,%d,%d,20' % (3501 + (g - 1001) * 2 + k % 2, k + 1, lv1)
                                                        for k in range(4))))
assert sum(1 for r in TABLES['multiBattlePoint'] if r['run_hp_per'] == '') == 11
rows('multiBattleItem',
     dict(id=1, name='钥匙', shop_lv_limit=-1, cost=0, desc='收集品', cd=0, prop='', num=0, ico='', buffId=0),
     dict(id=2, name='地图碎片', shop_lv_limit=-1, cost=0, desc='收集品', cd=0, prop='', num=0, ico='', buffId=0))
GOODS = {  # id: (shop level, cost, cd, prop, num, buff)
    100: (1, 80, 0, 'hpAdd', 20, 0), 116: (1, 100, 60, 'monsterForbidden', 0, 0), 117: (1, 100, 0, 'deleteTrap', 0, 0),
    101: (2, 150, 300, '', 0, 1500), 102: (2, 150, 300, '', 0, 1503), 103: (2, 150, 300, '', 0, 1506),
    104: (4, 250, 0, 'hpAdd', 50, 0), 105: (4, 300, 300, '', 0, 1501), 106: (4, 300, 300, '', 0, 1504),
    107: (4, 300, 300, '', 0, 1507), 108: (6, 500, 0, 'reborn', 0, 0), 109: (6, 400, 180, '', 0, 1509),
    110: (6, 400, 180, '', 0, 1510), 111: (6, 400, 180, '', 0, 1511), 112: (7, 600, 0, 'hpAdd', 100, 0),
    113: (7, 600, 300, '', 0, 1502), 114: (7, 600, 300, '', 0, 1505), 115: (7, 650, 300, '', 0, 1508)}
for id, (level, cost, cd, prop, num, buff_id) in GOODS.items():
    rows('multiBattleItem', dict(id=id, name='商品%d' % id, shop_lv_limit=level, cost=cost, desc='副本道具',
                                 cd=cd, prop=prop, num=num, ico=str(id - 90), buffId=buff_id))

write_all()
