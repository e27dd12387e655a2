/*
 * Converts file-manager menu rules to and from the map records kept under rulesOfFinderSync, and
 * reads, writes, seeds and edits that stored list. Every writer flushes the store after setting
 * values. Seeding and setFlag also flush before reading, so they see changes made by another
 * process.
 */
#include "FinderMenuRule.h"

#include "SharedKeys.h"
#include "platform/Settings.h"

namespace
{

const QString kActionName = QStringLiteral("ActionName");
const QString kEnable = QStringLiteral("Enable");
const QString kMainMenu = QStringLiteral("MainMenu");

// A missing value is false. A string is trimmed and parsed as an integer, so "1" gives true while
// "0", "" or "yes" give false. Other types use QVariant::toBool.
bool flagOf(const QVariant &v)
{
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toLongLong() != 0;
    return v.toBool();
}

} // namespace

QStringList FinderMenuRule::actionNames()
{
    return {
        decompressToCurrentFolder, decompressToSeparateFolder, preview, fastArchiveTo, compressedTo,
        customCompression};
}

FinderMenuRule FinderMenuRule::fromRecord(const QVariant &record)
{
    FinderMenuRule rule;
    // A record that is not a map yields the default rule: empty name, both flags false.
    if (record.typeId() != QMetaType::QVariantMap)
        return rule;
    const QVariantMap map = record.toMap();
    const QVariant name = map.value(kActionName);
    // A name of any other type leaves ActionName empty.
    if (name.typeId() == QMetaType::QString)
        rule.ActionName = name.toString();
    rule.Enable = flagOf(map.value(kEnable));
    rule.MainMenu = flagOf(map.value(kMainMenu));
    return rule;
}

QVariantMap FinderMenuRule::toRecord() const
{
    return {{kActionName, ActionName}, {kEnable, Enable ? 1 : 0}, {kMainMenu, MainMenu ? 1 : 0}};
}

QList<FinderMenuRule> FinderMenuRule::readRules(const Settings &shared)
{
    QList<FinderMenuRule> rules;
    // Malformed records become empty, disabled rules rather than being dropped, so list positions
    // match the stored rows that setFlag addresses.
    for (const QVariant &record : shared.arrayForKey(SharedKeys::rulesOfFinderSync))
        rules.append(fromRecord(record));
    return rules;
}

void FinderMenuRule::writeRules(Settings &shared, const QList<FinderMenuRule> &rules)
{
    QVariantList list;
    for (const FinderMenuRule &rule : rules)
        list.append(rule.toRecord());
    shared.setValue(SharedKeys::rulesOfFinderSync, list);
    shared.synchronize();
}

QList<FinderMenuRule> FinderMenuRule::defaultRules()
{
    QList<FinderMenuRule> rules;
    for (const QString &name : actionNames())
        rules.append({name, true, true});
    return rules;
}

bool FinderMenuRule::seedDefaultRulesIfMissing(Settings &shared)
{
    // Another process may have seeded it since this store was opened.
    shared.synchronize();
    // This is a presence test, not a length test: a stored empty list counts as present and is
    // left as it is.
    if (shared.hasStoredValue(SharedKeys::rulesOfFinderSync))
        return false;
    QVariantList list;
    for (const FinderMenuRule &rule : defaultRules())
        list.append(rule.toRecord());
    shared.setValue(SharedKeys::rulesOfFinderSync, list);
    shared.setValue(SharedKeys::enableIconForFinderSync, 1);
    shared.synchronize();
    return true;
}

bool FinderMenuRule::setFlag(Settings &shared, int row, const QString &key, bool on)
{
    // Only the two flag keys are accepted; any other key returns false before the store is
    // touched.
    if (key != kEnable && key != kMainMenu)
        return false;
    shared.synchronize();
    QVariantList list = shared.arrayForKey(SharedKeys::rulesOfFinderSync);
    if (row < 0 || row >= list.size())
        return false;
    // Only the one flag changes; whatever else the record holds stays.
    QVariantMap record = list.at(row).toMap();
    record.insert(key, on ? 1 : 0);
    list[row] = record;
    shared.setValue(SharedKeys::rulesOfFinderSync, list);
    shared.synchronize();
    return true;
}
