/*
 * Builds made-up names that are always the same for the same key. A company or person draws from
 * an Rng seeded by mixing the key with a salt of its own kind, so the two streams differ for one
 * key. Firm names instead index a fixed list of place words by key plus an offset per kind of
 * firm, and overseas names are plain arithmetic on the key. The word lists are function-local
 * statics, built the first time they are asked for.
 */
#include "tools/gateway/MadeUpNames.h"

#include "tools/gateway/Rng.h"

namespace gateway {
namespace {

// The lists are made on first use: the gateway's own tables, built before main(), name
// people and firms too.

// Firms take place words that no listed company of the market carries.
const QStringList &firmHeads()
{
    static const QStringList names = {
        QStringLiteral("岚澈"), QStringLiteral("溪禾"), QStringLiteral("澄岳"), QStringLiteral("栖川"),
        QStringLiteral("曜原"), QStringLiteral("沧澜"), QStringLiteral("汀岚"), QStringLiteral("翎峰"),
        QStringLiteral("雁湖"), QStringLiteral("槿川"), QStringLiteral("霁泽"), QStringLiteral("桐溪"),
    };
    return names;
}
const QStringList &surnames()
{
    static const QStringList names = {
        QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"), QStringLiteral("刘"), QStringLiteral("陈"),
        QStringLiteral("杨"), QStringLiteral("赵"), QStringLiteral("黄"), QStringLiteral("周"), QStringLiteral("吴"),
        QStringLiteral("徐"), QStringLiteral("孙"), QStringLiteral("胡"), QStringLiteral("朱"), QStringLiteral("高"),
        QStringLiteral("林"), QStringLiteral("何"), QStringLiteral("郭"), QStringLiteral("马"), QStringLiteral("罗"),
    };
    return names;
}
const QStringList &givenNames()
{
    static const QStringList names = {
        QStringLiteral("明"), QStringLiteral("思"), QStringLiteral("海"), QStringLiteral("晓"), QStringLiteral("雨"),
        QStringLiteral("建"), QStringLiteral("晨"), QStringLiteral("志"), QStringLiteral("文"), QStringLiteral("天"),
        QStringLiteral("佳"), QStringLiteral("浩"), QStringLiteral("远"), QStringLiteral("琪"), QStringLiteral("峰"),
        QStringLiteral("东"), QStringLiteral("桐"), QStringLiteral("宇"), QStringLiteral("怡"), QStringLiteral("然"),
        QStringLiteral("澜"), QStringLiteral("舟"), QStringLiteral("禾"), QStringLiteral("岚"),
    };
    return names;
}

// Place words of companies listed abroad: none of the market's, the firms' or the
// hand-named world securities' own.
const QStringList &overseasHeads()
{
    static const QStringList names = {
        QStringLiteral("翠湾"), QStringLiteral("银滩"), QStringLiteral("鲸港"), QStringLiteral("枫岸"),
        QStringLiteral("蓝屿"), QStringLiteral("金岬"), QStringLiteral("棕榈"), QStringLiteral("松湾"),
        QStringLiteral("雾港"), QStringLiteral("珊洲"), QStringLiteral("赤柱"), QStringLiteral("橡溪"),
        QStringLiteral("冰原"), QStringLiteral("海雀"), QStringLiteral("潮屿"), QStringLiteral("月湾"),
        QStringLiteral("石澳"), QStringLiteral("白鹭"), QStringLiteral("红杉"), QStringLiteral("帆港"),
    };
    return names;
}

// The place word of firm `key`; each kind of firm starts at its own offset, so that one
// key's brokerage and auditor differ.
QString firmHead(quint64 key)
{
    // There are 12 firm heads. For key 4 the offsets pick brokerage 4, newspaper 6, insurer 7,
    // auditor 9, fund 11 and forum 13 % 12 = 1. The offsets 0, 2, 3, 5, 7 and 9 are all distinct
    // modulo 12, so one key's firms of different kinds never share a place word.
    return firmHeads().at(qsizetype(key % quint64(firmHeads().size())));
}

QString pick(const QStringList &list, Rng &rng)
{
    // Each pick uses one draw from the Rng, reduced modulo the list length.
    return list.at(qsizetype(rng.next() % quint64(list.size())));
}

Rng rngOf(quint64 key, quint64 salt)
{
    // The key is multiplied before the salt is XORed in, so neighbouring keys start far apart and
    // each salt gives its own stream.
    return Rng(key * 0x9E3779B97F4A7C15ull ^ salt);
}

} // namespace

// With 20 heads and 20 tails there are 400 possible short names. Because company() draws them at
// random, two keys can still land on the same name.
const QStringList &MadeUpNames::companyHeads()
{
    static const QStringList heads = {
        QStringLiteral("澄川"), QStringLiteral("云岭"), QStringLiteral("青禾"), QStringLiteral("星澜"),
        QStringLiteral("北辰"), QStringLiteral("远帆"), QStringLiteral("瀚海"), QStringLiteral("嘉穗"),
        QStringLiteral("锦程"), QStringLiteral("泓源"), QStringLiteral("岳川"), QStringLiteral("明昇"),
        QStringLiteral("长汀"), QStringLiteral("碧泉"), QStringLiteral("朗峰"), QStringLiteral("沐阳"),
        QStringLiteral("启航"), QStringLiteral("拓原"), QStringLiteral("晨曦"), QStringLiteral("鸿鹄"),
    };
    return heads;
}

const QStringList &MadeUpNames::companyTails()
{
    static const QStringList tails = {
        QStringLiteral("科技"), QStringLiteral("电子"), QStringLiteral("药业"), QStringLiteral("银行"),
        QStringLiteral("能源"), QStringLiteral("材料"), QStringLiteral("股份"), QStringLiteral("控股"),
        QStringLiteral("电气"), QStringLiteral("传媒"), QStringLiteral("化工"), QStringLiteral("汽车"),
        QStringLiteral("食品"), QStringLiteral("地产"), QStringLiteral("证券"), QStringLiteral("环保"),
        QStringLiteral("智能"), QStringLiteral("精工"), QStringLiteral("重工"), QStringLiteral("光电"),
    };
    return tails;
}

QString MadeUpNames::company(quint64 key)
{
    Rng rng = rngOf(key, 0x636F6D70616E79ull);
    // The head is drawn before the tail, and that order is part of what makes a key's name
    // repeatable.
    return pick(companyHeads(), rng) + pick(companyTails(), rng);
}

QString MadeUpNames::overseasCompany(quint64 key)
{
    // Key h + 20k takes place word h and trade word k + 3h: one key, one pair, under 400.
    const QStringList &heads = overseasHeads();
    const QStringList &tails = companyTails();
    // For key 45, h = 5 and k = 2, so the tail index is (2 + 15) % 20 = 17. For a fixed h, the
    // values k = 0..19 give 20 different tails, which is why keys below 400 never collide.
    const quint64 h = key % quint64(heads.size());
    const quint64 k = key / quint64(heads.size());
    return heads.at(qsizetype(h)) + tails.at(qsizetype((k + 3 * h) % quint64(tails.size())));
}

QString MadeUpNames::brokerage(quint64 key)
{
    // A brokerage uses offset 0, the key itself.
    return firmHead(key) + QStringLiteral("证券");
}

QString MadeUpNames::brokerageFullName(quint64 key)
{
    return brokerage(key) + QStringLiteral("股份有限公司");
}

QString MadeUpNames::auditor(quint64 key)
{
    return firmHead(key + 5) + QStringLiteral("会计师事务所");
}

QString MadeUpNames::insurer(quint64 key)
{
    return firmHead(key + 3) + QStringLiteral("人寿保险股份有限公司");
}

QString MadeUpNames::fundCompany(quint64 key)
{
    return firmHead(key + 7) + QStringLiteral("基金管理有限公司");
}

QString MadeUpNames::newspaper(quint64 key)
{
    return firmHead(key + 2) + QStringLiteral("财经报");
}

QString MadeUpNames::forum(quint64 key)
{
    return firmHead(key + 9) + QStringLiteral("股友社区");
}

QString MadeUpNames::person(quint64 key)
{
    Rng rng = rngOf(key, 0x706572736F6Eull);
    QString name = pick(surnames(), rng) + pick(givenNames(), rng);
    // A third draw decides the length: about two keys in three get a second given character, which
    // takes a fourth draw.
    if (rng.next() % 3 != 0)
        name += pick(givenNames(), rng);
    return name;
}

} // namespace gateway
